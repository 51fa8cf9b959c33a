#pragma once
// The parsed document behind server::JsonRows, for the few files that walk its rows (the
// store's row reader and the loader itself).
#include <simdjson.h>

#include "server/JsonLoad.h"

namespace server {

struct JsonRows::Document {
  simdjson::dom::parser parser;
  simdjson::dom::array array;
};

}  // namespace server
