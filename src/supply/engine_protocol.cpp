// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/engine_protocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <type_traits>

namespace kivet {
namespace {

// Turns requests and replies into flat byte payloads and back, and carries such payloads over a
// socket as frames. Writer appends one field after another behind the protocol version; Reader
// takes them out in the same order and, once one read has failed, refuses the rest. Nothing in the
// payload names a field, so each encoder and its decoder must agree on order, type and width.
// writeFrame and readFrame never look inside a payload: whether its contents make sense is settled
// by the decoders.
class Writer {
public:
    Writer() { put(kEngineProtocolVersion); }

    // Copies the value's own bytes, so its width in the frame is that of T; callers cast counts,
    // enums and int to fixed widths first. Pass text as std::string: a char pointer is trivially
    // copyable too, and its address would be sent instead.
    template <typename T>
    void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        data_.insert(data_.end(), bytes, bytes + sizeof(T));
    }
    // Length first, then the characters without a terminator: "ab" takes 8 + 2 = 10 bytes.
    void put(const std::string& text) {
        put(static_cast<std::uint64_t>(text.size()));
        data_.insert(data_.end(), text.begin(), text.end());
    }
    void put(const std::vector<std::string>& texts) {
        put(static_cast<std::uint64_t>(texts.size()));
        for (const std::string& text : texts) {
            put(text);
        }
    }
    void put(const std::vector<double>& values) {
        put(static_cast<std::uint64_t>(values.size()));
        const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
        data_.insert(data_.end(), bytes, bytes + values.size() * sizeof(double));
    }
    // A message without arguments takes 9 bytes: one for the form and eight for the count. Each
    // argument adds its word and a text, which may be empty.
    void put(const SimulationMessage& message) {
        put(static_cast<unsigned char>(message.form));
        put(static_cast<std::uint64_t>(message.arguments.size()));
        for (const SimulationArgument& argument : message.arguments) {
            put(static_cast<unsigned char>(argument.word));
            put(argument.text);
        }
    }

    // Moves the buffer out, version included, so a Writer serves for one payload.
    std::vector<unsigned char> take() { return std::move(data_); }

private:
    std::vector<unsigned char> data_;
};

// Reads what Writer wrote; any read past the end or any count that cannot fit in what is left
// marks the whole frame as damaged.
class Reader {
public:
    // The first get relies on ok_ being true and at_ being 0 from their initialisers. A wrong
    // version leaves ok_ false, so each later get fails without reading.
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {
        std::uint32_t version = 0;
        ok_ = get(version) && version == kEngineProtocolVersion;
    }

    template <typename T>
    bool get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!ok_) {
            return false;
        }
        // at_ never passes size_, so the subtraction cannot wrap; comparing what is left also
        // avoids a sum that could overflow.
        if (size_ - at_ < sizeof(T)) {
            ok_ = false;
            return false;
        }
        std::memcpy(&value, data_ + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool get(std::string& text) {
        std::uint64_t size = 0;
        if (!get(size) || size > size_ - at_) {
            ok_ = false;
            return false;
        }
        text.assign(reinterpret_cast<const char*>(data_ + at_), static_cast<std::size_t>(size));
        at_ += static_cast<std::size_t>(size);
        return true;
    }
    // With 24 bytes left a count above 3 is refused, before resize can ask for memory on the word
    // of a damaged count.
    bool get(std::vector<std::string>& texts) {
        std::uint64_t count = 0;
        // Every text takes at least its length.
        if (!get(count) || count > (size_ - at_) / sizeof(std::uint64_t)) {
            ok_ = false;
            return false;
        }
        texts.resize(static_cast<std::size_t>(count));
        for (std::string& text : texts) {
            if (!get(text)) {
                return false;
            }
        }
        return true;
    }
    bool get(std::vector<double>& values) {
        std::uint64_t count = 0;
        // Dividing what is left, rather than multiplying the count by 8, keeps a huge count from
        // overflowing and slipping past the check.
        if (!get(count) || count > (size_ - at_) / sizeof(double)) {
            ok_ = false;
            return false;
        }
        values.resize(static_cast<std::size_t>(count));
        std::memcpy(values.data(), data_ + at_, values.size() * sizeof(double));
        at_ += values.size() * sizeof(double);
        return true;
    }
    bool get(SimulationMessage& message) {
        unsigned char form = 0;
        std::uint64_t count = 0;
        // Checked before the cast, so a byte above Inputs never becomes a SimulationText. An
        // enumerator with a higher value would be refused here and for the words below until both
        // bounds are raised.
        if (!get(form) || form > static_cast<unsigned char>(SimulationText::Inputs) ||
            !get(count) || count > size_ - at_) {
            ok_ = false;
            return false;
        }
        message.form = static_cast<SimulationText>(form);
        message.arguments.resize(static_cast<std::size_t>(count));
        for (SimulationArgument& argument : message.arguments) {
            unsigned char word = 0;
            if (!get(word) || word > static_cast<unsigned char>(SimulationText::Inputs) ||
                !get(argument.text)) {
                ok_ = false;
                return false;
            }
            argument.word = static_cast<SimulationText>(word);
        }
        return true;
    }

    // Everything read, and nothing left over.
    bool complete() const { return ok_ && at_ == size_; }
    bool ok() const { return ok_; }

private:
    // Borrowed: the caller's bytes must outlive the Reader. What get hands out is copied, so
    // decoded values do not point into the frame.
    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a signal that would end the process.
        const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool readAll(int fd, unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the other end closed; bytes already read are then given up, as part of a
        // frame is of no use.
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

// This order is the format that decodeRequest reads. If it changes while the version stays the
// same, a peer of another build passes the version check and misreads the fields.
std::vector<unsigned char> encodeRequest(const EngineRequest& request) {
    Writer w;
    w.put(request.tag);
    w.put(request.netlist);
    w.put(request.vectors);
    w.put(request.endTime);
    w.put(request.checkInterval);
    w.put(request.rule.window);
    w.put(request.rule.trackedFrequency);
    w.put(request.rule.rippleFrequency);
    w.put(request.rule.transientTimeConstant);
    w.put(static_cast<std::int32_t>(request.rule.comparedWindows));
    w.put(request.rule.tolerance);
    w.put(request.settleNodes);
    return w.take();
}

std::optional<EngineRequest> decodeRequest(const unsigned char* data, std::size_t size) {
    Reader r(data, size);
    EngineRequest request;
    std::int32_t compared = 0;
    // The chain stops at the first failed read, and its value can be dropped because the failure
    // stays in the Reader, where complete() finds it.
    r.get(request.tag) && r.get(request.netlist) && r.get(request.vectors) &&
        r.get(request.endTime) && r.get(request.checkInterval) && r.get(request.rule.window) &&
        r.get(request.rule.trackedFrequency) && r.get(request.rule.rippleFrequency) &&
        r.get(request.rule.transientTimeConstant) && r.get(compared) &&
        r.get(request.rule.tolerance) && r.get(request.settleNodes);
    if (!r.complete()) {
        return std::nullopt;
    }
    request.rule.comparedWindows = compared;
    return request;
}

std::vector<unsigned char> encodeReply(const EngineReply& reply) {
    Writer w;
    w.put(reply.tag);
    w.put(static_cast<unsigned char>(reply.result.status));
    w.put(reply.result.message);
    // The details have no put of their own, so the count is written by hand ahead of them;
    // decodeReply reads it back the same way.
    w.put(static_cast<std::uint64_t>(reply.result.details.size()));
    for (const SimulationMessage& detail : reply.result.details) {
        w.put(detail);
    }
    const SpiceVectors& vectors = reply.result.vectors;
    w.put(vectors.names);
    w.put(static_cast<std::uint64_t>(vectors.values.size()));
    for (const std::vector<double>& values : vectors.values) {
        w.put(values);
    }
    return w.take();
}

std::optional<EngineReply> decodeReply(const unsigned char* data, std::size_t size) {
    Reader r(data, size);
    EngineReply reply;
    unsigned char status = 0;
    std::uint64_t details = 0;
    // The status is range-checked before its cast, and the number of details is held to the
    // frame's size before it sizes a vector.
    if (!r.get(reply.tag) || !r.get(status) ||
        status > static_cast<unsigned char>(SpiceRunStatus::Busy) || !r.get(reply.result.message) ||
        !r.get(details) || details > size) {
        return std::nullopt;
    }
    reply.result.status = static_cast<SpiceRunStatus>(status);
    reply.result.details.resize(static_cast<std::size_t>(details));
    for (SimulationMessage& detail : reply.result.details) {
        if (!r.get(detail)) {
            return std::nullopt;
        }
    }
    SpiceVectors& vectors = reply.result.vectors;
    std::uint64_t count = 0;
    // Names and values pair up by index, so a reply with 3 names and 2 value vectors is refused.
    // The match also bounds count, since the names have already been read from the frame.
    if (!r.get(vectors.names) || !r.get(count) || count != vectors.names.size()) {
        return std::nullopt;
    }
    vectors.values.resize(static_cast<std::size_t>(count));
    for (std::vector<double>& values : vectors.values) {
        if (!r.get(values)) {
            return std::nullopt;
        }
    }
    if (!r.complete()) {
        return std::nullopt;
    }
    return reply;
}

bool writeFrame(int fd, const std::vector<unsigned char>& payload) {
    // Tested before the first byte goes out, so a refused payload leaves the stream at a frame
    // boundary. It also ensures that the cast to 32 bits loses nothing.
    if (payload.size() > kEngineFrameLimit) {
        return false;
    }
    const auto length = static_cast<std::uint32_t>(payload.size());
    unsigned char header[sizeof length];
    std::memcpy(header, &length, sizeof length);
    return writeAll(fd, header, sizeof header) && writeAll(fd, payload.data(), payload.size());
}

std::optional<std::vector<unsigned char>> readFrame(int fd) {
    std::uint32_t length = 0;
    unsigned char header[sizeof length];
    if (!readAll(fd, header, sizeof header)) {
        return std::nullopt;
    }
    std::memcpy(&length, header, sizeof length);
    // Checked before the buffer is allocated, since a damaged length could ask for almost 4 GiB. A
    // length of 0 passes and yields an empty payload, which the decoders refuse for want of a
    // version.
    if (length > kEngineFrameLimit) {
        return std::nullopt;
    }
    std::vector<unsigned char> payload(length);
    if (!readAll(fd, payload.data(), payload.size())) {
        return std::nullopt;
    }
    return payload;
}

}  // namespace kivet
