#pragma once
// The fixed geometry of the rotating main city that the display kit reads: the size in
// pixels of one ground piece image. The main city installs its own record; the default
// is 256 by 256. Nothing changes it at run time.
namespace display::ports {

struct PageInfo {
  int piece_width = 256;
  int piece_height = 256;
};

// The installed record, or the default one when none is.
const PageInfo& pageInfo();

}  // namespace display::ports
