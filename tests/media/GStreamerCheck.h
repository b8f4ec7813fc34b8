#pragma once

#include <string>

namespace mediatests {

// The first GStreamer element the players need for the test media that this machine lacks;
// "" when all are there.
std::string missingGStreamerElement();

}  // namespace mediatests
