// PassTrace: whether a report adds the textbook's passes to every dependency.
#pragma once

namespace fdpreserve {

// The passes are for problems of homework size; a report leaves them out unless asked.
enum class PassTrace { omitted, included };

}  // namespace fdpreserve
