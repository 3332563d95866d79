// PackedExplanations: seven bits a byte, lists as the steps between their ids.
#include "report/packed_explanations.h"

#include <algorithm>

namespace fdpreserve {
namespace {

// Writes the low seven bits first, with the high bit set on every byte but the last. For example,
// 300 becomes 0xAC (44 with the flag) and then 0x02, and any number below 128 takes one byte.
void appendNumber(std::vector<std::uint8_t>& bytes, std::size_t number) {
    while (number >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(number | 0x80));
        number >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(number));
}

// The steps are taken modulo 2^32, so a list that were not ascending would come back as it was.
void appendIds(std::vector<std::uint8_t>& bytes, const std::vector<AttributeId>& ids) {
    // The count goes first so that Reader::ids can size its vector before reading the steps. The
    // ids 3, 5, 9 become 3, then the steps 3, 2, 4, one byte each.
    appendNumber(bytes, ids.size());
    AttributeId previous = 0;
    for (AttributeId id : ids) {
        appendNumber(bytes, static_cast<AttributeId>(id - previous));
        previous = id;
    }
}

class Reader {
  public:
    explicit Reader(const std::uint8_t* at) : at_(at) {}

    // Reverses appendNumber: each byte's low seven bits go in at the next multiple of seven, and
    // the first byte below 0x80 ends the number.
    std::size_t number() {
        std::size_t number = 0;
        for (unsigned shift = 0;; shift += 7) {
            const std::uint8_t byte = *at_++;
            number |= static_cast<std::size_t>(byte & 0x7f) << shift;
            if (byte < 0x80) {
                return number;
            }
        }
    }

    void ids(std::vector<AttributeId>& into) {
        into.resize(number());
        AttributeId previous = 0;
        for (AttributeId& id : into) {
            id = static_cast<AttributeId>(previous + number());
            previous = id;
        }
    }

  private:
    const std::uint8_t* at_;
};

}  // namespace

// The start is recorded before any byte is written, so that read and removeLast can find this
// explanation. The order here is the flag, the step count, each step's scheme, from and adds, then
// missing and repair, and read takes them back in that same order.
void PackedExplanations::append(const DependencyExplanation& explanation) {
    starts_.push_back(bytes_.size());
    bytes_.push_back(explanation.preserved ? 1 : 0);
    appendNumber(bytes_, explanation.steps.size());
    for (const DerivationStep& step : explanation.steps) {
        appendNumber(bytes_, step.scheme);
        appendIds(bytes_, step.from);
        appendIds(bytes_, step.adds);
    }
    appendIds(bytes_, explanation.missing);
    appendIds(bytes_, explanation.repair);
}

// Cuts bytes_ back to where the last explanation began, so there must be one.
void PackedExplanations::removeLast() {
    bytes_.resize(starts_.back());
    starts_.pop_back();
}

void PackedExplanations::shrinkToFit() {
    bytes_.shrink_to_fit();
    starts_.shrink_to_fit();
}

void PackedExplanations::read(std::size_t index, const FunctionalDependency& dependency,
                              DependencyExplanation& into) const {
    Reader reader(bytes_.data() + starts_[index]);
    into.preserved = reader.number() != 0;
    into.steps.resize(reader.number());
    // reached is rebuilt rather than read: it is the left side with every step's adds, sorted
    // below.
    into.reached.assign(dependency.lhs.begin(), dependency.lhs.end());
    for (DerivationStep& step : into.steps) {
        step.scheme = reader.number();
        reader.ids(step.from);
        reader.ids(step.adds);
        into.reached.insert(into.reached.end(), step.adds.begin(), step.adds.end());
    }
    // As Explainer::explain makes it.
    std::sort(into.reached.begin(), into.reached.end());
    reader.ids(into.missing);
    reader.ids(into.repair);
}

}  // namespace fdpreserve
