#pragma once
// The generated tables behind the registry; included by Registry.cpp and by the
// generated catalogue index only.
#include <cstddef>

#include "trans/Registry.h"

namespace trans::gen {

extern const RecordInfo* const kRecordsByLoad[];
extern const std::size_t kRecordCount;
extern const RecordInfo* const kRecordsByName[];
extern const RecordInfo* const kMessagesById[];
extern const std::size_t kMessageCount;
extern const ConstInfo kConsts[];
extern const std::size_t kConstCount;
extern const ConstInfo kErrs[];
extern const std::size_t kErrCount;
extern const ConstInfo* const kErrsByCode[];
extern const ConstInfo* const kPathsByCode[];
extern const std::size_t kPathCount;

}  // namespace trans::gen
