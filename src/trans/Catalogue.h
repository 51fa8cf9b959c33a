#pragma once
// The message catalogue in one include: the generated records, constants (trans::consts)
// and error codes (trans::err), the registry, the record operations and the codec.
#include "trans/AnyMessage.h"
#include "trans/Codec.h"
#include "trans/Record.h"
#include "trans/Registry.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"
