// randomProblemText: the generator behind the reference check.
#include "reference/random_problem.h"

#include <algorithm>
#include <cstddef>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fdpreserve {
namespace {

// std::mt19937_64's output is fixed by the standard, unlike the standard distributions, so a seed
// names the same problem with every standard library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(engine_() % bound); }
    std::size_t between(std::size_t low, std::size_t high) { return low + below(high - low + 1); }
    bool oneIn(std::size_t n) { return below(n) == 0; }
    template <class T>
    const T& pick(const std::vector<T>& values) {
        return values[below(values.size())];
    }
    template <class T>
    void shuffle(std::vector<T>& values) {
        for (std::size_t i = values.size(); i > 1; --i) {
            std::swap(values[i - 1], values[below(i)]);
        }
    }

  private:
    std::mt19937_64 engine_;
};

const std::vector<std::string>& oddNames() {
    using namespace std::string_literals;
    static const std::vector<std::string> names{
        ""s,   " "s,    "A "s,   " A"s, "\t"s, "a"s,  "\303\251"s, "\200"s, "\377"s, "a\0b"s,
        "\0"s, "B\rC"s, "x->y"s, "-"s,  ">"s,  "A-"s, "AB"s,       "\032"s, "A\r"s,
    };
    return names;
}

// Bytes for names that never end a line early nor cut it: no comma, LF, CR or arrow.
std::string randomName(Random& random, std::size_t length) {
    static constexpr std::string_view kBytes = "ABCDEFGHabcdefgh0123 _\t\001\177\200\301\377";
    std::string name;
    for (std::size_t i = 0; i < length; ++i) {
        name += kBytes[random.below(kBytes.size())];
    }
    return name;
}

std::vector<std::string> randomPool(Random& random) {
    const std::size_t count = random.oneIn(8) ? random.between(9, 12) : random.between(2, 8);
    std::set<std::string> chosen;
    while (chosen.size() < count) {
        const std::size_t kind = random.below(4);
        if (kind == 0) {
            chosen.insert(random.pick(oddNames()));
        } else if (kind == 1) {
            chosen.insert(randomName(random, random.between(1, 3)));
        } else {
            chosen.insert(std::string(1, static_cast<char>('A' + random.below(12))));
        }
    }
    std::vector<std::string> pool(chosen.begin(), chosen.end());
    random.shuffle(pool);
    return pool;
}

std::vector<std::string> randomSubset(Random& random, const std::vector<std::string>& pool,
                                      std::size_t largest) {
    std::vector<std::string> members = pool;
    random.shuffle(members);
    members.resize(random.between(1, std::min(largest, pool.size())));
    return members;
}

// Names joined by commas in a random order, now and then one twice. A list whose text would be
// empty (the empty name alone) is written as "," so that it does not end its block.
std::string attributeListText(Random& random, std::vector<std::string> names) {
    if (random.oneIn(6)) {
        names.push_back(random.pick(names));
    }
    random.shuffle(names);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : ",") + names[i];
    }
    return text.empty() ? "," : text;
}

std::string lineEnd(Random& random) {
    return random.oneIn(4) ? "\r\n" : "\n";
}

// A trivial dependency over `count` fresh names: its rhs lies in its lhs, so it is preserved
// under every decomposition and only widens the name universe.
std::string fillerDependency(Random& random, const std::vector<std::string>& pool,
                             std::size_t count) {
    std::set<std::string> taken(pool.begin(), pool.end());
    std::vector<std::string> filler;
    while (filler.size() < count) {
        std::string name = randomName(random, random.between(1, 4));
        if (taken.insert(name).second) {
            filler.push_back(std::move(name));
        }
    }
    return attributeListText(random, filler) + "->" + random.pick(filler);
}

}  // namespace

std::string randomProblemText(std::uint64_t seed, NameCount nameCount) {
    Random random(seed);
    const std::vector<std::string> pool = randomPool(random);
    std::string text;

    const std::size_t schemeCount = random.between(1, 4);
    for (std::size_t i = 0; i < schemeCount; ++i) {
        text += attributeListText(random, randomSubset(random, pool, 12)) + lineEnd(random);
    }
    text += lineEnd(random);

    std::vector<std::string> dependencies;
    const std::size_t dependencyCount = random.oneIn(8) ? random.between(6, 12) : random.below(6);
    for (std::size_t i = 0; i < dependencyCount; ++i) {
        dependencies.push_back(attributeListText(random, randomSubset(random, pool, 3)) + "->" +
                               attributeListText(random, randomSubset(random, pool, 3)));
    }
    // Aim inside each band, away from its edges, so that the few names the text can change (a CR
    // taken into a line end) never move a problem to the next band.
    std::size_t wanted = 0;
    switch (nameCount) {
        case NameCount::upTo64:
            wanted = random.oneIn(2) ? 0 : random.between(20, 50);
            break;
        case NameCount::upTo128:
            wanted = random.between(75, 120);
            break;
        case NameCount::upTo256:
            wanted = random.between(140, 250);
            break;
        case NameCount::over256:
            wanted = random.between(265, 330);
            break;
    }
    if (wanted > pool.size()) {
        dependencies.insert(dependencies.begin() +
                                static_cast<std::ptrdiff_t>(random.below(dependencies.size() + 1)),
                            fillerDependency(random, pool, wanted - pool.size()));
    }
    for (std::size_t i = 0; i < dependencies.size(); ++i) {
        text += dependencies[i];
        if (i + 1 < dependencies.size() || !random.oneIn(4)) {
            text += lineEnd(random);
        }
    }
    if (random.oneIn(8)) {
        text += "\nA->Z\n,,,\n";  // after the empty line that ends the block: never read
    }
    return text;
}

std::string randomLinesText(std::uint64_t seed) {
    static constexpr std::string_view kPieces[] = {"A",
                                                   "B",
                                                   "C",
                                                   ",",
                                                   "->",
                                                   "-",
                                                   ">",
                                                   " ",
                                                   "\r",
                                                   "\n",
                                                   "\r\n",
                                                   "\n\n",
                                                   std::string_view("\0", 1),
                                                   "\032",
                                                   "\377",
                                                   "\303\251",
                                                   "AB",
                                                   ",,",
                                                   "\t"};
    Random random(seed);
    std::string text;
    const std::size_t pieceCount = random.below(40);
    for (std::size_t i = 0; i < pieceCount; ++i) {
        text += kPieces[random.below(std::size(kPieces))];
    }
    return text;
}

}  // namespace fdpreserve
