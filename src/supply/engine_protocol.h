// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "supply/spice_engine.h"
#include "supply/window_statistics.h"

namespace kivet {

// What the engine pool (supply/engine_pool.h) and its worker program say to each other over the
// socket between them. A frame is its length (4 bytes) and that many bytes; both ends are the
// same build on the same machine, so numbers go in the machine's own byte order and doubles as
// their bits, which keeps every value exact. A frame starts with kEngineProtocolVersion, so that
// a worker of another build is told apart from a damaged frame.

inline constexpr std::uint32_t kEngineProtocolVersion = 0x6b760001;
// A frame longer than this is damage, not data: a run's vectors stay far below it.
inline constexpr std::uint32_t kEngineFrameLimit = 1U << 30U;

// One run: the netlist, one card a line, and the vectors wanted back (all the run saved when
// empty). With settleNodes given, the worker ends the run once every one of those vectors has
// settled by the rule (chainSettledSince), checking every checkInterval of simulated time.
struct EngineRequest {
    std::uint64_t tag = 0;  // handed back with the reply
    std::vector<std::string> netlist;
    std::vector<std::string> vectors;
    double endTime = 0.0;  // s, as SpiceRunHooks::endTime
    double checkInterval = 0.0;
    SettlingRule rule;
    std::vector<std::string> settleNodes;
};

struct EngineReply {
    std::uint64_t tag = 0;
    SpiceRunResult result;
};

std::vector<unsigned char> encodeRequest(const EngineRequest& request);
std::optional<EngineRequest> decodeRequest(const unsigned char* data, std::size_t size);
std::vector<unsigned char> encodeReply(const EngineReply& reply);
std::optional<EngineReply> decodeReply(const unsigned char* data, std::size_t size);

// Blocking frame transfer over a file descriptor (a socket; writes never raise SIGPIPE). False
// when the other end has gone, the descriptor failed or the frame is too long.
bool writeFrame(int fd, const std::vector<unsigned char>& payload);
// Nothing when the other end closed before a whole frame came.
std::optional<std::vector<unsigned char>> readFrame(int fd);

}  // namespace kivet
