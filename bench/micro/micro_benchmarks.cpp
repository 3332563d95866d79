// Micro benchmarks of the hot functions over problem sizes, each beside the straightforward
// std::set<std::string> build of the same steps, so that every figure is a ratio from one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set.h"
#include "attributes/attribute_set_list.h"
#include "attributes/parse_attribute_list.h"
#include "attributes/parse_known_attribute_lines.h"
#include "baseline/baseline_steps.h"
#include "baseline/dense_chase.h"
#include "problem/problem.h"
#include "problem/problem_lossless.h"
#include "reasoning/explanation.h"
#include "reasoning/internal/dependency_table.h"
#include "reasoning/internal/plain_algorithms.h"
#include "reasoning/lossless_join.h"
#include "reasoning/verdict.h"

namespace {

using namespace fdpreserve;
using namespace fdpreserve::internal;

// A problem read as fdpreserve-explain reads one. A problem looks into its text, so the texts are
// kept for the whole run.
Problem problemOf(const std::string& text) {
    static std::deque<std::string> texts;
    return readProblem(texts.emplace_back(text));
}

// The chain A1->A2, ..., A(n-1)->An listed last link first, with schemes {Ai, Ai+1}: the closure
// of {A1} needs n passes, and every test walks every scheme.
std::string chainProblem(int names) {
    std::string text;
    for (int i = 1; i < names; ++i) {
        text.append("A").append(std::to_string(i)).append(",A");
        text.append(std::to_string(i + 1)).append("\n");
    }
    text += "\n";
    for (int i = names - 1; i >= 1; --i) {
        text.append("A").append(std::to_string(i)).append("->A");
        text.append(std::to_string(i + 1)).append("\n");
    }
    return text;
}

// About 10 names per scheme, 10 dependencies per scheme, each inside its scheme, neighbouring
// schemes overlapping: every dependency is preserved, so the verdict tests them all.
std::string denseProblem(int schemes, unsigned seed) {
    std::mt19937 random(seed);
    const int names = 10 * schemes;
    auto name = [](int i) { return std::string("N").append(std::to_string(i)); };
    std::vector<std::vector<int>> members(static_cast<std::size_t>(schemes));
    std::string text;
    for (int s = 0; s < schemes; ++s) {
        for (int k = 0; k < 12; ++k) {
            members[static_cast<std::size_t>(s)].push_back((s * 10 + k) % names);
        }
        for (std::size_t k = 0; k < members[static_cast<std::size_t>(s)].size(); ++k) {
            text.append(k == 0 ? "" : ",").append(name(members[static_cast<std::size_t>(s)][k]));
        }
        text += "\n";
    }
    text += "\n";
    for (int s = 0; s < schemes; ++s) {
        const std::vector<int>& scheme = members[static_cast<std::size_t>(s)];
        std::uniform_int_distribution<std::size_t> pick(0, scheme.size() - 1);
        for (int d = 0; d < 10; ++d) {
            text.append(name(scheme[pick(random)])).append("->");
            text.append(name(scheme[pick(random)])).append(",");
            text.append(name(scheme[pick(random)])).append("\n");
        }
    }
    return text;
}

// The sparse family of bench/generate_problem.py in the same shape (not the same bytes): 10,000·S
// names, 5,000·S schemes of 2 to 4 names drawn from a shuffled pool of all of them, 5,000·S
// dependencies with one or two names on each side, each inside one scheme.
std::string sparseProblem(int names, unsigned seed) {
    std::mt19937 random(seed);
    auto name = [](int i) { return std::string("A").append(std::to_string(i)); };
    const int schemeCount = names / 2;
    std::vector<int> pool;
    std::vector<std::vector<int>> schemes;
    std::string text;
    for (int s = 0; s < schemeCount; ++s) {
        std::vector<int> members;
        const auto wanted = std::uniform_int_distribution<std::size_t>(2, 4)(random);
        while (members.size() < wanted) {
            if (pool.empty()) {
                for (int i = 1; i <= names; ++i) {
                    pool.push_back(i);
                }
                std::shuffle(pool.begin(), pool.end(), random);
            }
            const int candidate = pool.back();
            pool.pop_back();
            if (std::find(members.begin(), members.end(), candidate) == members.end()) {
                members.push_back(candidate);
            }
        }
        for (std::size_t k = 0; k < members.size(); ++k) {
            text.append(k == 0 ? "" : ",").append(name(members[k]));
        }
        text += "\n";
        schemes.push_back(std::move(members));
    }
    text += "\n";
    for (int d = 0; d < schemeCount; ++d) {
        std::vector<int> scheme =
            schemes[std::uniform_int_distribution<std::size_t>(0, schemes.size() - 1)(random)];
        std::shuffle(scheme.begin(), scheme.end(), random);
        const auto lhsSize = std::uniform_int_distribution<std::size_t>(
            1, std::min<std::size_t>(2, scheme.size() - 1))(random);
        const auto rhsSize = std::uniform_int_distribution<std::size_t>(
            1, std::min<std::size_t>(2, scheme.size() - lhsSize))(random);
        for (std::size_t k = 0; k < lhsSize + rhsSize; ++k) {
            text.append(k == 0 ? "" : k == lhsSize ? "->" : ",").append(name(scheme[k]));
        }
        text += "\n";
    }
    return text;
}

// Appends a dependency whose rhs is a name of no scheme, which the explanation has to grow to the
// end: the reached set of A1 under every scheme.
std::string withLostDependency(std::string problem) {
    return problem + "A1->Fresh\n";
}

std::string attributeListText(int names) {
    std::string text;
    for (int i = 0; i < names; ++i) {
        text.append(i == 0 ? "name" : ",name").append(std::to_string(i * 7919 % names));
    }
    return text;
}

void BM_ParseAttributeList(benchmark::State& state) {
    const std::string text = attributeListText(static_cast<int>(state.range(0)));
    AttributeNames names;
    // One list for the whole run, as in the reading phase: a list of its own for every parse
    // would measure the list's first allocation instead.
    AttributeSetList sets;
    for (auto _ : state) {
        parseAttributeList(text, names, sets);
    }
    benchmark::DoNotOptimize(sets.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseAttributeList)->Arg(4)->Arg(64)->Arg(4096);

void BM_ParseAttributeListBaseline(benchmark::State& state) {
    const std::string text = attributeListText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(baseline::parseAttributeList(text));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseAttributeListBaseline)->Arg(4)->Arg(64)->Arg(4096);

// Scheme lines as the verdict reads them, shaped like the lines family of compare.py: 100,000
// lines of two to four names drawn from 1,000 names of three and four bytes, of which the first
// range(0) are known (named by some dependency).
void BM_ParseKnownAttributeLines(benchmark::State& state) {
    std::vector<std::string> pool;
    for (int i = 0; i < 1000; ++i) {
        // B00 .. H99, then L000 .. Q049.
        const int number = i < 700 ? i % 100 : (i - 700) % 50;
        std::string name(1, static_cast<char>(i < 700 ? 'B' + i / 100 : 'L' + (i - 700) / 50));
        if (i >= 700) {
            name += static_cast<char>('0' + number / 100);
        }
        name += static_cast<char>('0' + number / 10 % 10);
        name += static_cast<char>('0' + number % 10);
        pool.push_back(std::move(name));
    }
    std::mt19937 random(7);
    std::string text;
    std::size_t pieces = 0;
    for (int line = 0; line < 100000; ++line) {
        const int count = std::uniform_int_distribution<int>(2, 4)(random);
        for (int k = 0; k < count; ++k) {
            text.append(k == 0 ? "" : ",")
                .append(pool[std::uniform_int_distribution<std::size_t>(0, 999)(random)]);
        }
        text += "\n";
        pieces += static_cast<std::size_t>(count);
    }
    AttributeNames names;
    std::shuffle(pool.begin(), pool.end(), random);
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        names.intern(pool[static_cast<std::size_t>(i)]);
    }
    for (auto _ : state) {
        AttributeSetList sets;
        parseKnownAttributeLines(text, names, sets);
        benchmark::DoNotOptimize(sets.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pieces));
}
BENCHMARK(BM_ParseKnownAttributeLines)->Arg(16)->Arg(1000)->Unit(benchmark::kMillisecond);

// The closure of {A1} over the reversed chain: n passes over n - 1 dependencies.
void BM_AttributeClosure(benchmark::State& state) {
    Problem problem = problemOf(chainProblem(static_cast<int>(state.range(0))));
    const AttributeId first = problem.names.intern("A1");
    AttributeSet start(problem.universe());
    start.insertAttribute(first);
    const auto table = dependencyTable(problem.dependencies);
    AttributeSet result(problem.universe());
    for (auto _ : state) {
        attributeClosureInto(start, table, result);
        benchmark::DoNotOptimize(result.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_AttributeClosure)->Arg(64)->Arg(256)->Arg(1024);

void BM_AttributeClosureSmallSets(benchmark::State& state) {
    Problem problem = problemOf(chainProblem(static_cast<int>(state.range(0))));
    const AttributeId first = problem.names.intern("A1");
    SmallAttributeSet<4> start;
    start.insertAttribute(first);
    const auto table = smallDependencyTable<4>(problem.dependencies);
    SmallAttributeSet<4> result;
    for (auto _ : state) {
        attributeClosureInto(start, table, result);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_AttributeClosureSmallSets)->Arg(64)->Arg(256);

void BM_AttributeClosureBaseline(benchmark::State& state) {
    const baseline::Problem problem =
        baseline::readProblem(chainProblem(static_cast<int>(state.range(0))));
    const baseline::AttributeSet start = {"A1"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(baseline::attributeClosure(start, problem.dependencies));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_AttributeClosureBaseline)->Arg(64)->Arg(256);

// Every dependency of a dense problem tested against its schemes (the whole verdict phase).
void BM_PreservesDependency(benchmark::State& state) {
    Problem problem = problemOf(denseProblem(static_cast<int>(state.range(0)), 1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            preservesAllDependencies(problem.decomposition, problem.dependencies));
    }
    state.counters["names"] = static_cast<double>(problem.universe());
    state.counters["dependencies"] = static_cast<double>(problem.dependencies.size());
}
BENCHMARK(BM_PreservesDependency)->Arg(2)->Arg(6)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_PreservesDependencyBaseline(benchmark::State& state) {
    const baseline::Problem problem =
        baseline::readProblem(denseProblem(static_cast<int>(state.range(0)), 1));
    for (auto _ : state) {
        bool preserved = true;
        for (const baseline::FunctionalDependency& dependency : problem.dependencies) {
            if (!baseline::preservesDependency(problem.decomposition, dependency,
                                               problem.dependencies)) {
                preserved = false;
                break;
            }
        }
        benchmark::DoNotOptimize(preserved);
    }
}
BENCHMARK(BM_PreservesDependencyBaseline)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

// Every dependency explained, the explainer's indexes built first, as a report does.
void explainAll(benchmark::State& state, const std::string& text) {
    const Problem problem = problemOf(text);
    for (auto _ : state) {
        Explainer explainer(problem);
        std::size_t steps = 0;
        for (const FunctionalDependency& dependency : problem.dependencies) {
            steps += explainer.explain(dependency).steps.size();
        }
        benchmark::DoNotOptimize(steps);
    }
    state.counters["names"] = static_cast<double>(problem.universe());
    state.counters["dependencies"] = static_cast<double>(problem.dependencies.size());
}

// The chain, whose verdict takes about the fourth power of its length; range(1) appends a
// dependency that is not preserved.
void BM_ExplainChain(benchmark::State& state) {
    const std::string chain = chainProblem(static_cast<int>(state.range(0)));
    explainAll(state, state.range(1) != 0 ? withLostDependency(chain) : chain);
}
BENCHMARK(BM_ExplainChain)
    ->ArgsProduct({{165, 415, 1650, 4150, 41500}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_ExplainSparse(benchmark::State& state) {
    const std::string sparse = sparseProblem(static_cast<int>(state.range(0)), 1);
    explainAll(state, state.range(1) != 0 ? withLostDependency(sparse) : sparse);
}
BENCHMARK(BM_ExplainSparse)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The lossless-join test alone, and the textbook's dense chase on the same problem.
void chase(benchmark::State& state, const std::string& text) {
    const Problem problem = problemOf(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(decideLosslessJoin(problem));
    }
    state.counters["rows"] = static_cast<double>(problem.decomposition.size());
    state.counters["names"] = static_cast<double>(problem.universe());
}

void denseChase(benchmark::State& state, const std::string& text) {
    const Problem problem = problemOf(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(baseline::denseChaseIsLossless(
            problem.decomposition, problem.dependencies, problem.universe()));
    }
}

// The chain is lossless: row 1 gets a for every name, one link at a time.
void BM_ChaseChain(benchmark::State& state) {
    chase(state, chainProblem(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ChaseChain)->Arg(165)->Arg(1650)->Unit(benchmark::kMicrosecond);

void BM_DenseChaseChain(benchmark::State& state) {
    denseChase(state, chainProblem(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DenseChaseChain)->Arg(165)->Arg(1650)->Unit(benchmark::kMicrosecond);

// Sparse problems are lossy: the chase runs to its end and gives the final tableau.
void BM_ChaseSparse(benchmark::State& state) {
    chase(state, sparseProblem(static_cast<int>(state.range(0)), 1));
}
BENCHMARK(BM_ChaseSparse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DenseChaseSparse(benchmark::State& state) {
    denseChase(state, sparseProblem(static_cast<int>(state.range(0)), 1));
}
BENCHMARK(BM_DenseChaseSparse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ChaseDense(benchmark::State& state) {
    chase(state, denseProblem(static_cast<int>(state.range(0)), 1));
}
BENCHMARK(BM_ChaseDense)->Arg(6)->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_DenseChaseDense(benchmark::State& state) {
    denseChase(state, denseProblem(static_cast<int>(state.range(0)), 1));
}
BENCHMARK(BM_DenseChaseDense)->Arg(6)->Arg(25)->Unit(benchmark::kMicrosecond);

// The verdict phase alone on a problem file, beside the baseline's: for the small families the
// whole process is dominated by its own start-up, which this leaves out.
void verdictPhase(benchmark::State& state, const std::string& text) {
    Problem problem = problemOf(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            preservesAllDependencies(problem.decomposition, problem.dependencies));
    }
}

void verdictPhaseBaseline(benchmark::State& state, const std::string& text) {
    const baseline::Problem problem = baseline::readProblem(text);
    for (auto _ : state) {
        std::ostringstream verdict;
        baseline::writeVerdict(problem.decomposition, problem.dependencies, verdict);
        benchmark::DoNotOptimize(verdict.str());
    }
}

std::string contentsOf(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace

// Usage: fdpreserve-micro-benchmarks [benchmark options] [PROBLEM-FILE...]
// Each problem file adds a VerdictPhase benchmark for the tool and one for the baseline, and an
// ExplainAll benchmark of the explanation engine, and a Chase benchmark of the lossless-join test.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string text = contentsOf(argv[i]);
        const std::string name = std::filesystem::path(argv[i]).stem().string();
        benchmark::RegisterBenchmark(("VerdictPhase/" + name).c_str(), verdictPhase, text)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("VerdictPhaseBaseline/" + name).c_str(), verdictPhaseBaseline,
                                     text)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("ExplainAll/" + name).c_str(), explainAll, text)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Chase/" + name).c_str(), chase, text)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
