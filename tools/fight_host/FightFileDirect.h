#pragma once
// The direct walk of a fight file: one pass over the text straight into the records, for
// the files writers give (compact or spaced JSON, keys in a fixed order, whole numbers,
// plain texts, every key a field, each once). It only says yes or no: on anything else
// (not JSON, a wrong kind, a cap, an unknown or repeated key, an escape, a real number,
// no seed) it gives up and the full reader (FightFileReader.cpp) reads the file, so
// every error, warning and odd form stays the full reader's.
//
// What it accepts is a strict subset of JSON, read the way the full reader reads it:
// where it says yes, the full reader fills the same records and warns of nothing.
#include <cstddef>

#include "server/battle/HostEnv.h"

namespace fight_host {

// The text's byte at [size] must be 0, and 32 more bytes after it must be readable: the
// walk reads key names 8 bytes at a time and stops on the 0.
inline constexpr std::size_t kDirectWalkSlack = 33;

// True when the text is a fight file the walk reads; fight is then set in full (every
// field set or reset, list storage reused). False leaves fight in some partial state
// the full reader overwrites.
bool readDirect(const char* text, std::size_t size, server::HostFight& fight);

}  // namespace fight_host
