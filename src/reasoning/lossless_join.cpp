// decideLosslessJoin: a row of a sought by one closure first, then the chase over the cells that
// can change, with a proof forest per name for the certificate; twoSchemeReason by one closure.
#include "reasoning/lossless_join.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "reasoning/internal/cell_table.h"
#include "reasoning/internal/indexed_closure.h"

namespace fdpreserve {
namespace {

using RowId = std::uint32_t;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// The node of a name's proof forest that stands for a: every starting a of the name hangs from it.
constexpr RowId kARow = kNone - 1;
// Labels of a cell: a, or 1 + the index of a shared symbol's class.
constexpr std::uint32_t kLabelA = 0;

std::uint64_t cellKey(RowId row, AttributeId name) {
    return (std::uint64_t{row} << 32) | name;
}

std::uint64_t mixed(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    hash ^= hash >> 31;
    hash *= 0xbf58476d1ce4e5b9ULL;
    return hash ^ (hash >> 29);
}

// A cell that is neither a starting a nor was touched by a step holds a symbol of its own and has
// no entry: the chase stores only what can change.
struct Cell {
    std::uint32_t label = kLabelA;
    // The cell's parent in the proof forest of its name, an edge added by the step `proofStep`
    // when that step joined the two cells' classes (kNone: a starting a, hanging from kARow).
    RowId proofParent = kNone;
    std::uint32_t proofStep = kNone;
    bool initial = false;  // a in the starting tableau
};

// A symbol that several rows share in one name's column.
struct SymbolClass {
    AttributeId name = 0;
    std::vector<RowId> rows;
};

using SignatureTable = internal::CellTable<RowId>;

// A step as the chase takes it; which of its names matter is found afterwards.
struct TakenStep {
    std::uint32_t dependency = 0;
    RowId holder = 0;  // the row that held the lhs symbols first
    RowId row = 0;
};

// Congruence closure over the rows: a row agrees with another on an lhs when their labels of its
// names are equal, so each lhs keeps a table from the labels of its names (a row's signature) to
// a row that has them; a second row with the same signature fires every dependency of that lhs.
// A class that joins another moves its smaller side (a joining a moves the other side, once per
// cell ever), and every moved cell re-enters the signatures of the lhs that hold its name, so
// each cell is looked at O(log rows) times. The dependencies of one lhs are examined as one: a
// star's rows agree on its centre once, not once per ray, and a file of many dependencies over
// few names examines each pair of names, not each of its dependencies.
class Chase {
  public:
    Chase(const Decomposition& decomposition, const DependencyList& dependencies,
          std::size_t universe, const std::function<bool(std::size_t)>& completeRow,
          Deadline* deadline)
        : decomposition_(decomposition),
          universe_(universe),
          completeRow_(completeRow),
          deadline_(deadline) {
        for (const FunctionalDependency& dependency : dependencies) {
            dependencies_.push_back(dependency);
            depNames_.insert(depNames_.end(), dependency.lhs.begin(), dependency.lhs.end());
            depNames_.insert(depNames_.end(), dependency.rhs.begin(), dependency.rhs.end());
            if (dependency.lhs.empty()) {
                emptyLhs_.push_back(static_cast<std::uint32_t>(dependencies_.size() - 1));
            }
        }
        std::sort(depNames_.begin(), depNames_.end());
        depNames_.erase(std::unique(depNames_.begin(), depNames_.end()), depNames_.end());
        localOf_.assign(depNames_.empty() ? 0 : depNames_.back() + std::size_t{1}, kNone);
        for (std::uint32_t local = 0; local < depNames_.size(); ++local) {
            localOf_[depNames_[local]] = local;
        }
        lhsUse_.resize(depNames_.size());
        for (std::size_t d = 0; d < dependencies_.size(); ++d) {
            for (AttributeId id : dependencies_[d].lhs) {
                std::vector<std::uint32_t>& uses = lhsUse_[localName(id)];
                if (uses.empty() || uses.back() != d) {
                    uses.push_back(static_cast<std::uint32_t>(d));
                }
            }
        }
        groupLhsSides();
        aSize_.assign(depNames_.size(), 0);
        covered_.assign(depNames_.size(), 0);
    }

    LosslessJoin run() {
        LosslessJoin result;
        const RowId fullRow = scan();
        for (std::size_t local = 0; local < depNames_.size(); ++local) {
            if (covered_[local] == 0) {
                result.uncovered.push_back(depNames_[local]);
            }
        }
        if (fullRow != kNone) {
            result.lossless = true;
            result.row = fullRow;
            return result;
        }
        if (result.uncovered.empty() && chaseKeyRow(result)) {
            return result;
        }
        seedTableau();
        chase();
        if (finishedRow_ != kNone) {
            result.lossless = true;
            result.row = finishedRow_;
            result.steps = certificateSteps();
        } else {
            result.changes = finalChanges();
        }
        return result;
    }

  private:
    std::size_t localName(AttributeId id) const { return localOf_[id]; }
    // Whether the row holds a for every name without an id.
    bool complete(RowId row) const { return !completeRow_ || completeRow_(row); }
    bool isDepName(AttributeId id) const { return id < localOf_.size() && localOf_[id] != kNone; }

    // The dependencies of each lhs, the lhs numbered in the order of their first dependency, and
    // for each dependency name the lhs that hold it.
    void groupLhsSides() {
        // The first dependency of each lhs stands for it, found by a hash of its names (several
        // lhs may share one); lhs are numbered as those come.
        SignatureTable firstOf;
        std::vector<std::uint32_t> groupOf(dependencies_.size());
        std::uint32_t groups = 0;
        for (std::uint32_t d = 0; d < dependencies_.size(); ++d) {
            const AttributeSetView lhs = dependencies_[d].lhs;
            std::uint64_t hash = 0;
            for (AttributeId id : lhs) {
                hash = mixed(hash, id);
            }
            hash = hash == SignatureTable::kEmpty ? 0 : hash;
            std::uint32_t first = kNone;
            firstOf.probe(hash, [&](RowId& candidate) {
                const AttributeSetView other = dependencies_[candidate].lhs;
                first = std::equal(lhs.begin(), lhs.end(), other.begin(), other.end()) ? candidate
                                                                                       : kNone;
                return first != kNone;
            });
            if (first == kNone) {
                firstOf.insertAnother(hash, d);
                groupOf[d] = groups++;
            } else {
                groupOf[d] = groupOf[first];
            }
        }
        groupStart_.assign(groups + 1, 0);
        for (std::uint32_t group : groupOf) {
            ++groupStart_[group + 1];
        }
        for (std::size_t g = 0; g < groups; ++g) {
            groupStart_[g + 1] += groupStart_[g];
        }
        groupMembers_.resize(dependencies_.size());
        std::vector<std::uint32_t> next(groupStart_.begin(), groupStart_.end() - 1);
        groupUse_.resize(depNames_.size());
        for (std::uint32_t d = 0; d < dependencies_.size(); ++d) {
            const std::uint32_t group = groupOf[d];
            if (next[group] == groupStart_[group]) {
                if (dependencies_[d].lhs.empty()) {
                    emptyGroup_ = group;
                }
                for (AttributeId id : dependencies_[d].lhs) {
                    groupUse_[localName(id)].push_back(group);
                }
            }
            groupMembers_[next[group]++] = d;
        }
    }

    // The dependencies of lhs `group`, ascending.
    std::span<const std::uint32_t> membersOf(std::uint32_t group) const {
        return std::span<const std::uint32_t>(groupMembers_)
            .subspan(groupStart_[group], groupStart_[group + 1] - groupStart_[group]);
    }

    // One pass over the schemes: which dependency names some scheme holds, and which rows hold
    // each of them. Returns a row whose scheme holds every name, or kNone.
    RowId scan() {
        RowId fullRow = kNone;
        RowId row = 0;
        rowsHolding_.resize(depNames_.size());
        heldStart_.push_back(0);
        for (AttributeSetView scheme : decomposition_) {
            if (fullRow == kNone && scheme.size() == universe_ && complete(row)) {
                fullRow = row;
            }
            for (AttributeId id : scheme) {
                if (isDepName(id)) {
                    const std::size_t local = localName(id);
                    covered_[local] = 1;
                    rowsHolding_[local].push_back(row);
                    heldLocal_.push_back(static_cast<std::uint32_t>(local));
                }
            }
            if (heldLocal_.size() != heldStart_.back()) {
                heldRows_.push_back(row);
                heldStart_.push_back(heldLocal_.size());
                heldSchemeSize_.push_back(scheme.size());
            }
            ++row;
        }
        return fullRow;
    }

    // The dependency names that row heldRows_[index] holds, ascending.
    std::span<const std::uint32_t> heldNames(std::size_t index) const {
        return std::span<const std::uint32_t>(heldLocal_)
            .subspan(heldStart_[index], heldStart_[index + 1] - heldStart_[index]);
    }

    // The index of `row` in heldRows_; the row must hold some dependency name.
    std::size_t heldIndex(RowId row) const {
        return static_cast<std::size_t>(std::lower_bound(heldRows_.begin(), heldRows_.end(), row) -
                                        heldRows_.begin());
    }

    // The starting cells of the rows that hold a name of some lhs (no other row ever changes),
    // each such row queued for the dependencies that its names can fire. Only the rows that hold
    // a dependency name are visited, unless an empty lhs lets every row change.
    void seedTableau() {
        const std::span<const std::uint32_t> none;
        if (emptyLhs_.empty()) {
            for (std::size_t index = 0; index < heldRows_.size(); ++index) {
                seedRow(heldRows_[index], heldSchemeSize_[index], heldNames(index));
            }
        } else {
            RowId row = 0;
            std::size_t index = 0;
            for (AttributeSetView scheme : decomposition_) {
                const bool holds = index < heldRows_.size() && heldRows_[index] == row;
                seedRow(row, scheme.size(), holds ? heldNames(index) : none);
                index += holds ? 1 : 0;
                ++row;
            }
        }
        for (AttributeId id : depNames_) {
            cells_.insert(cellKey(kARow, id), Cell{kLabelA, kNone, kNone, true});
        }
    }

    void seedRow(RowId row, std::size_t schemeSize, std::span<const std::uint32_t> held) {
        const bool active =
            !emptyLhs_.empty() || std::any_of(held.begin(), held.end(), [&](std::uint32_t local) {
                return !lhsUse_[local].empty();
            });
        if (!active) {
            return;
        }
        aCount_.insert(row, static_cast<std::uint32_t>(schemeSize));
        for (std::uint32_t local : held) {
            cells_.insert(cellKey(row, depNames_[local]), Cell{kLabelA, kARow, kNone, true});
            ++aSize_[local];
            for (std::uint32_t group : groupUse_[local]) {
                work_.emplace_back(row, group);
            }
        }
        if (emptyGroup_ != kNone) {
            work_.emplace_back(row, emptyGroup_);
        }
    }

    // The first row, in file order, whose scheme holds the lhs of `dependency` and its rhs name
    // `name` (local), or kNone: the rows holding the rarest of those names are the only ones to
    // try.
    RowId providerOf(std::uint32_t dependency, std::size_t name) {
        const std::vector<RowId>* fewest = &rowsHolding_[name];
        wanted_.assign(1, static_cast<std::uint32_t>(name));
        for (AttributeId id : dependencies_[dependency].lhs) {
            wanted_.push_back(static_cast<std::uint32_t>(localName(id)));
            if (rowsHolding_[wanted_.back()].size() < fewest->size()) {
                fewest = &rowsHolding_[wanted_.back()];
            }
        }
        for (RowId row : *fewest) {
            const std::span<const std::uint32_t> held = heldNames(heldIndex(row));
            const bool holdsAll =
                std::all_of(wanted_.begin(), wanted_.end(), [&](std::uint32_t local) {
                    return std::binary_search(held.begin(), held.end(), local);
                });
            if (holdsAll) {
                return row;
            }
        }
        return kNone;
    }

    // A dependency X -> A whose X and A lie together in the scheme of some row p can give a to A
    // in any row that holds a for all of X, taking it from row p, which holds a for X and A from
    // the start; such a step changes that row alone. So when the closure of a row's scheme under
    // these dependencies is every name, the row ends all a by steps found by one closure, with no
    // tableau. A row ends all a only if its scheme's closure under all the dependencies is every
    // name, so when every dependency lies in a scheme this decides every lossless join, and the
    // tableau is chased only for a lossy join (whose final tableau is the answer) or one whose
    // steps need shared symbols. A star of n rays, or a chain read either way, is decided by one
    // closure of n steps here, where the chase would fill the n x n tableau (bench: star, chain).
    // Returns false, having changed nothing, when no row's closure is every name, or when trying
    // the rows costs more than seeding the tableau would.
    bool chaseKeyRow(LosslessJoin& result) {
        std::vector<std::uint32_t> rhsStart;
        std::vector<RowId> providers;
        std::vector<std::uint8_t> derivable(depNames_.size(), 0);
        std::size_t budget = 4096;
        for (std::uint32_t d = 0; d < dependencies_.size(); ++d) {
            rhsStart.push_back(static_cast<std::uint32_t>(providers.size()));
            budget += dependencies_[d].lhs.size() + dependencies_[d].rhs.size();
            for (AttributeId id : dependencies_[d].rhs) {
                const std::size_t local = localName(id);
                providers.push_back(providerOf(d, local));
                if (providers.back() != kNone) {
                    derivable[local] = 1;
                }
            }
        }
        rhsStart.push_back(static_cast<std::uint32_t>(providers.size()));
        const auto derivableCount =
            static_cast<std::size_t>(std::count(derivable.begin(), derivable.end(), 1));
        // A row can end all a only if its scheme holds every name that nothing derives: only rows
        // holding the rarest such name are tried, or every row when every name can be derived.
        const std::vector<RowId>* candidates = nullptr;
        for (std::size_t local = 0; local < depNames_.size(); ++local) {
            budget += 4 * rowsHolding_[local].size();
            if (derivable[local] == 0 &&
                (candidates == nullptr || rowsHolding_[local].size() < candidates->size())) {
                candidates = &rowsHolding_[local];
            }
        }
        if (candidates == nullptr) {
            // Every name can be derived: a row that holds none of them fires nothing, unless an
            // empty lhs does, which no problem file gives; the chase is left to that case.
            if (!emptyLhs_.empty()) {
                return false;
            }
            candidates = &heldRows_;
        }
        std::vector<std::uint32_t> aStamp(depNames_.size(), 0);
        std::vector<std::uint32_t> lhsStamp(dependencies_.size(), 0);
        std::vector<std::uint32_t> lhsLeft(dependencies_.size(), 0);
        std::vector<std::uint32_t> pending;
        std::vector<std::pair<RowId, AttributeId>> gained;
        std::vector<ChaseStep> steps;
        std::uint32_t stamp = 0;
        std::size_t work = 0;
        for (RowId row : *candidates) {
            const std::size_t index = heldIndex(row);
            const std::span<const std::uint32_t> held = heldNames(index);
            const auto heldDerivable = static_cast<std::size_t>(std::count_if(
                held.begin(), held.end(), [&](std::uint32_t local) { return derivable[local]; }));
            // Asked before the closure, so that a reading with an id for every name, which tells
            // the same by the count, tries the same rows and spends the same work on them.
            if (heldSchemeSize_[index] - heldDerivable != universe_ - derivableCount ||
                !complete(row)) {
                continue;
            }
            ++stamp;
            steps.clear();
            pending.clear();
            std::size_t aCount = heldSchemeSize_[index];
            for (std::uint32_t local : held) {
                aStamp[local] = stamp;
                pending.push_back(local);
            }
            // Gives the row a for the rhs names of `dependency` that it lacks, a step per row the
            // a is taken from.
            auto fireFor = [&](std::uint32_t dependency) {
                gained.clear();
                const FunctionalDependency& fired = dependencies_[dependency];
                for (std::size_t k = 0; k < fired.rhs.size(); ++k) {
                    const RowId provider = providers[rhsStart[dependency] + k];
                    const std::size_t local = localName(fired.rhs[k]);
                    ++work;
                    if (provider == kNone || aStamp[local] == stamp) {
                        continue;
                    }
                    aStamp[local] = stamp;
                    ++aCount;
                    pending.push_back(static_cast<std::uint32_t>(local));
                    gained.emplace_back(provider, fired.rhs[k]);
                }
                std::stable_sort(
                    gained.begin(), gained.end(),
                    [](const auto& left, const auto& right) { return left.first < right.first; });
                for (std::size_t i = 0; i < gained.size(); ++i) {
                    const RowId provider = gained[i].first;
                    if (i == 0 || gained[i - 1].first != provider) {
                        steps.push_back(
                            {dependency, std::min(row, provider), std::max(row, provider), {}, {}});
                    }
                    steps.back().names.push_back(gained[i].second);
                    steps.back().effects.push_back(row < provider ? ChaseEffect::firstGetsA
                                                                  : ChaseEffect::secondGetsA);
                }
            };
            for (std::uint32_t dependency : emptyLhs_) {
                fireFor(dependency);
            }
            for (std::size_t next = 0; next < pending.size() && aCount < universe_; ++next) {
                for (std::uint32_t dependency : lhsUse_[pending[next]]) {
                    ++work;
                    if (lhsStamp[dependency] != stamp) {
                        lhsStamp[dependency] = stamp;
                        lhsLeft[dependency] =
                            static_cast<std::uint32_t>(dependencies_[dependency].lhs.size());
                    }
                    if (--lhsLeft[dependency] == 0) {
                        fireFor(dependency);
                    }
                }
            }
            if (aCount == universe_) {
                result.lossless = true;
                result.row = row;
                result.steps = std::move(steps);
                return true;
            }
            if (work > budget) {
                return false;
            }
        }
        return false;
    }

    void chase() {
        std::size_t next = 0;
        while (next < work_.size() && finishedRow_ == kNone) {
            const auto [row, group] = work_[next++];
            spendTime(deadline_, 1);
            examine(row, group);
            // What was examined is dropped, so the list holds what waits, not all that was ever
            // woken: on a lossy chain, a few items against a step per cell of the tableau.
            if (next >= 4096 && next * 2 >= work_.size()) {
                work_.erase(work_.begin(), work_.begin() + static_cast<std::ptrdiff_t>(next));
                next = 0;
            }
        }
        work_.clear();
    }

    // The labels of the row's cells for the names of lhs `group` into `into`; false when one of
    // them holds a symbol of its own, which agrees with no other row.
    bool signature(RowId row, std::uint32_t group, std::vector<std::uint32_t>& into) const {
        into.clear();
        for (AttributeId id : dependencies_[membersOf(group).front()].lhs) {
            const Cell* found = cells_.find(cellKey(row, id));
            if (found == nullptr) {
                return false;
            }
            into.push_back(found->label);
        }
        return true;
    }

    static std::uint64_t hashOf(std::uint32_t group, const std::vector<std::uint32_t>& labels) {
        std::uint64_t hash = mixed(0, group);
        for (std::uint32_t label : labels) {
            hash = mixed(hash, label);
        }
        return hash == SignatureTable::kEmpty ? 0 : hash;
    }

    void examine(RowId row, std::uint32_t group) {
        if (!signature(row, group, signature_)) {
            return;
        }
        const std::uint64_t hash = hashOf(group, signature_);
        RowId match = kNone;
        RowId* deadEntry = nullptr;
        signatures_.probe(hash, [&](RowId& holder) {
            const bool complete = signature(holder, group, holderSignature_);
            if (complete && holderSignature_ == signature_) {
                match = holder;
                return true;
            }
            // Every row with the holder's old signature has moved on with it (they shared the
            // classes that moved, and a class that moves is gone for good), so its entry is dead
            // unless another signature hashes alike.
            if (deadEntry == nullptr && (!complete || hashOf(group, holderSignature_) != hash)) {
                deadEntry = &holder;
            }
            return false;
        });
        if (match != kNone) {
            for (std::uint32_t dependency : membersOf(group)) {
                if (match == row || finishedRow_ != kNone) {
                    break;
                }
                fire(dependency, match, row);
            }
        } else if (deadEntry != nullptr) {
            *deadEntry = row;
        } else {
            signatures_.insertAnother(hash, row);
        }
    }

    void fire(std::uint32_t dependency, RowId holder, RowId row) {
        const auto step = static_cast<std::uint32_t>(taken_.size());
        taken_.push_back({dependency, holder, row});
        for (AttributeId id : dependencies_[dependency].rhs) {
            join(step, holder, row, id);
            if (finishedRow_ != kNone) {
                return;
            }
        }
    }

    std::size_t classSize(std::uint32_t label, AttributeId name) const {
        if (label == kLabelA) {
            return aSize_[localName(name)] + 1;
        }
        return classes_[label - 1].rows.size();
    }

    // Makes `row` the root of its tree in the proof forest of `name`.
    void reroot(RowId row, AttributeId name) {
        RowId previous = kNone;
        std::uint32_t previousStep = kNone;
        RowId node = row;
        while (node != kNone) {
            Cell& cell = *cells_.find(cellKey(node, name));
            const RowId next = cell.proofParent;
            const std::uint32_t nextStep = cell.proofStep;
            cell.proofParent = previous;
            cell.proofStep = previousStep;
            previous = node;
            previousStep = nextStep;
            node = next;
        }
    }

    void relabel(RowId row, AttributeId name, Cell& cell, std::uint32_t label) {
        cell.label = label;
        if (label == kLabelA) {
            ++aSize_[localName(name)];
            if (++*aCount_.find(row) == universe_ && finishedRow_ == kNone && complete(row)) {
                finishedRow_ = row;
            }
        }
        for (std::uint32_t group : groupUse_[localName(name)]) {
            work_.emplace_back(row, group);
        }
    }

    Cell& newCell(RowId row, AttributeId name) {
        return cells_.insert(cellKey(row, name), Cell{kNone, kNone, kNone, false});
    }

    // Joins the symbols of `name` in the two rows, by step `step`.
    void join(std::uint32_t step, RowId first, RowId second, AttributeId name) {
        // Room for both cells first: from here on no insertion moves the cells held below.
        cells_.reserve(2);
        Cell* firstFound = cells_.find(cellKey(first, name));
        Cell* secondFound = cells_.find(cellKey(second, name));
        const bool firstOwn = firstFound == nullptr;
        const bool secondOwn = secondFound == nullptr;
        if (!firstOwn && !secondOwn && firstFound->label == secondFound->label) {
            return;
        }
        const std::size_t firstSize = firstOwn ? 1 : classSize(firstFound->label, name);
        const std::size_t secondSize = secondOwn ? 1 : classSize(secondFound->label, name);
        // New cells hold no label until relabel gives them one.
        Cell& firstCell = firstOwn ? newCell(first, name) : *firstFound;
        Cell& secondCell = secondOwn ? newCell(second, name) : *secondFound;
        // The smaller tree turns to hang from the other, so a path is never walked twice as often
        // as the forest doubles.
        if (firstSize <= secondSize) {
            reroot(first, name);
            firstCell.proofParent = second;
            firstCell.proofStep = step;
        } else {
            reroot(second, name);
            secondCell.proofParent = first;
            secondCell.proofStep = step;
        }
        if (firstOwn && secondOwn) {
            classes_.push_back({name, {first, second}});
            const auto label = static_cast<std::uint32_t>(classes_.size());
            relabel(first, name, firstCell, label);
            relabel(second, name, secondCell, label);
            return;
        }
        if (firstOwn || secondOwn) {
            const RowId own = firstOwn ? first : second;
            Cell& ownCell = firstOwn ? firstCell : secondCell;
            const std::uint32_t label = firstOwn ? secondCell.label : firstCell.label;
            if (label != kLabelA) {
                classes_[label - 1].rows.push_back(own);
            }
            relabel(own, name, ownCell, label);
            return;
        }
        std::uint32_t from = firstCell.label;
        std::uint32_t into = secondCell.label;
        // a never moves: each cell becomes a once, so moving the other side costs nothing extra.
        if (from == kLabelA ||
            (into != kLabelA && classes_[from - 1].rows.size() > classes_[into - 1].rows.size())) {
            std::swap(from, into);
        }
        std::vector<RowId> moved = std::move(classes_[from - 1].rows);
        classes_[from - 1].rows = {};
        for (RowId row : moved) {
            relabel(row, name, *cells_.find(cellKey(row, name)), into);
        }
        if (into != kLabelA) {
            std::vector<RowId>& rows = classes_[into - 1].rows;
            rows.insert(rows.end(), moved.begin(), moved.end());
        }
    }

    struct PathRequest {
        AttributeId name;
        RowId first;
        RowId second;
    };

    // The steps whose edges lie on the proof paths of the finished row's a cells, and, for each
    // such step, on the paths that make its two rows agree on its lhs, and so on back.
    std::vector<ChaseStep> certificateSteps() {
        std::vector<PathRequest> requests;
        for (AttributeId id : depNames_) {
            requests.push_back({id, finishedRow_, kARow});
        }
        std::unordered_set<std::uint64_t> neededEdges;
        std::vector<std::uint8_t> expanded(taken_.size(), 0);
        std::unordered_set<RowId> ancestors;
        while (!requests.empty()) {
            const PathRequest request = requests.back();
            requests.pop_back();
            ancestors.clear();
            for (RowId node = request.first; node != kNone;
                 node = cells_.find(cellKey(node, request.name))->proofParent) {
                ancestors.insert(node);
            }
            RowId meeting = request.second;
            std::vector<std::uint32_t> pathSteps;
            while (!ancestors.contains(meeting)) {
                const Cell& cell = *cells_.find(cellKey(meeting, request.name));
                pathSteps.push_back(cell.proofStep);
                meeting = cell.proofParent;
            }
            for (RowId node = request.first; node != meeting;) {
                const Cell& cell = *cells_.find(cellKey(node, request.name));
                pathSteps.push_back(cell.proofStep);
                node = cell.proofParent;
            }
            for (std::uint32_t step : pathSteps) {
                if (step == kNone ||
                    !neededEdges.insert((std::uint64_t{step} << 32) | request.name).second ||
                    expanded[step] != 0) {
                    continue;
                }
                expanded[step] = 1;
                const TakenStep& taken = taken_[step];
                for (AttributeId id : dependencies_[taken.dependency].lhs) {
                    requests.push_back({id, taken.holder, taken.row});
                }
            }
        }
        std::vector<std::pair<std::uint32_t, AttributeId>> edges;
        for (std::uint64_t edge : neededEdges) {
            edges.emplace_back(static_cast<std::uint32_t>(edge >> 32),
                               static_cast<AttributeId>(edge & 0xffffffffU));
        }
        std::sort(edges.begin(), edges.end());
        std::vector<ChaseStep> steps;
        std::uint32_t lastStep = kNone;
        for (const auto& [step, name] : edges) {
            if (step != lastStep) {
                const TakenStep& taken = taken_[step];
                steps.push_back({taken.dependency,
                                 std::min(taken.holder, taken.row),
                                 std::max(taken.holder, taken.row),
                                 {},
                                 {}});
                lastStep = step;
            }
            steps.back().names.push_back(name);
        }
        describeEffects(steps);
        return steps;
    }

    // Replays the kept steps alone from the starting tableau to say which row each join gave a.
    void describeEffects(std::vector<ChaseStep>& steps) const {
        std::unordered_map<std::uint64_t, std::uint64_t> parent;
        auto root = [&](std::uint64_t key) {
            auto found = parent.find(key);
            if (found == parent.end()) {
                const Cell* cell = cells_.find(key);
                if (cell != nullptr && cell->initial) {
                    return cellKey(kARow, static_cast<AttributeId>(key & 0xffffffffU));
                }
                return key;
            }
            while (found != parent.end()) {
                key = found->second;
                found = parent.find(key);
            }
            return key;
        };
        for (ChaseStep& step : steps) {
            for (AttributeId name : step.names) {
                const std::uint64_t first = root(cellKey(static_cast<RowId>(step.firstRow), name));
                const std::uint64_t second =
                    root(cellKey(static_cast<RowId>(step.secondRow), name));
                const std::uint64_t a = root(cellKey(kARow, name));
                step.effects.push_back(second == a  ? ChaseEffect::firstGetsA
                                       : first == a ? ChaseEffect::secondGetsA
                                                    : ChaseEffect::symbolsJoined);
                // Equal only if the certificate were wrong; the reference replay says so.
                if (first == second) {
                } else if (first != a) {
                    parent[first] = second;
                } else {
                    parent[second] = first;
                }
            }
        }
    }

    std::vector<TableauCell> finalChanges() const {
        std::vector<TableauCell> changes;
        cells_.forEach([&](std::uint64_t key, const Cell& cell) {
            const auto row = static_cast<RowId>(key >> 32);
            if (row != kARow && !cell.initial) {
                changes.push_back({row, static_cast<AttributeId>(key & 0xffffffffU), cell.label});
            }
        });
        std::sort(changes.begin(), changes.end(),
                  [](const TableauCell& left, const TableauCell& right) {
                      return std::pair(left.row, left.name) < std::pair(right.row, right.name);
                  });
        std::unordered_map<std::uint32_t, std::uint32_t> numberOf;
        for (TableauCell& cell : changes) {
            if (cell.symbol != kLabelA) {
                const auto next = static_cast<std::uint32_t>(numberOf.size() + 1);
                cell.symbol = numberOf.try_emplace(cell.symbol, next).first->second;
            }
        }
        return changes;
    }

    const Decomposition& decomposition_;
    const std::size_t universe_;
    const std::function<bool(std::size_t)>& completeRow_;
    Deadline* deadline_;
    std::vector<FunctionalDependency> dependencies_;
    std::vector<AttributeId> depNames_;               // every name of a dependency, ascending
    std::vector<std::uint32_t> localOf_;              // per id: its place in depNames_, or kNone
    std::vector<std::vector<std::uint32_t>> lhsUse_;  // per dependency name: the lhs that hold it
    std::vector<std::uint32_t> emptyLhs_;             // dependencies with an empty lhs
    // The dependencies of lhs g are groupMembers_[groupStart_[g], groupStart_[g + 1]); per
    // dependency name, the lhs that hold it; and the lhs that is empty, if any.
    std::vector<std::uint32_t> groupStart_;
    std::vector<std::uint32_t> groupMembers_;
    std::vector<std::vector<std::uint32_t>> groupUse_;
    std::uint32_t emptyGroup_ = kNone;
    std::vector<std::uint32_t> aSize_;             // per dependency name: rows holding a
    std::vector<std::uint8_t> covered_;            // per dependency name: some scheme holds it
    std::vector<std::vector<RowId>> rowsHolding_;  // per dependency name: the rows that hold it
    // The rows that hold some dependency name, ascending, each with those names (local ids,
    // ascending, from heldStart_[i] in heldLocal_) and the size of its whole scheme.
    std::vector<RowId> heldRows_;
    std::vector<std::size_t> heldStart_;
    std::vector<std::uint32_t> heldLocal_;
    std::vector<std::size_t> heldSchemeSize_;
    std::vector<std::uint32_t> wanted_;
    internal::CellTable<std::uint32_t> aCount_;  // per row that can change: its a cells
    internal::CellTable<Cell> cells_;            // by cellKey
    std::vector<SymbolClass> classes_;
    // From the hash of a dependency and a signature to a row that has it; several rows may share
    // a hash, and an entry whose row has left its signature is taken over by the next row.
    SignatureTable signatures_;
    std::vector<std::pair<RowId, std::uint32_t>> work_;  // (row, lhs) to examine
    std::vector<TakenStep> taken_;
    RowId finishedRow_ = kNone;
    std::vector<std::uint32_t> signature_;
    std::vector<std::uint32_t> holderSignature_;
};

}  // namespace

LosslessJoin decideLosslessJoin(const Decomposition& decomposition,
                                const DependencyList& dependencies, std::size_t universe,
                                const std::function<bool(std::size_t)>& completeRow,
                                Deadline* deadline) {
    return Chase(decomposition, dependencies, universe, completeRow, deadline).run();
}

TwoSchemeReason twoSchemeReason(const Decomposition& decomposition,
                                const DependencyList& dependencies, std::size_t universe) {
    auto at = decomposition.begin();
    const AttributeSetView firstScheme = *at;
    const AttributeSetView secondScheme = *++at;
    std::vector<AttributeId> first(firstScheme.begin(), firstScheme.end());
    std::vector<AttributeId> second(secondScheme.begin(), secondScheme.end());
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    TwoSchemeReason reason;
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(),
                          std::back_inserter(reason.common));
    std::set_difference(first.begin(), first.end(), second.begin(), second.end(),
                        std::back_inserter(reason.firstRest));
    std::set_difference(second.begin(), second.end(), first.begin(), first.end(),
                        std::back_inserter(reason.secondRest));
    // The linear-time closure of the explanations: a chain of dependencies costs its length, not
    // a pass over the list for every name it adds.
    internal::IndexedClosure closure(dependencies, std::max(universe, dependencies.idLimit()));
    std::vector<internal::IndexedClosure::LocalName> start;
    for (AttributeId id : reason.common) {
        if (closure.localName(id) != internal::IndexedClosure::kUnmentioned) {
            start.push_back(closure.localName(id));
        }
    }
    std::vector<internal::IndexedClosure::LocalName> found;
    auto holdsAll = [&](const std::vector<AttributeId>& ids) {
        std::vector<internal::IndexedClosure::LocalName> candidates;
        for (AttributeId id : ids) {
            if (closure.localName(id) == internal::IndexedClosure::kUnmentioned) {
                return false;  // no dependency derives it
            }
            candidates.push_back(closure.localName(id));
        }
        found.clear();
        closure.findInClosure(start, candidates, found);
        return found.size() == candidates.size();
    };
    reason.determinesFirstRest = holdsAll(reason.firstRest);
    reason.determinesSecondRest = holdsAll(reason.secondRest);
    return reason;
}

}  // namespace fdpreserve
