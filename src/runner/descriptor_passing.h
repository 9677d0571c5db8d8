// SPDX-License-Identifier: MIT
#pragma once

#include "call_protocol.h"

#include <sys/socket.h>

#include <cstddef>
#include <cstring>
#include <span>

// Descriptors handed over a Unix socket beside a few bytes, as the caller and the helper
// that runs programs exchange them.
namespace runner {

// No message passes more than a request does.
inline constexpr std::size_t kMostPassedDescriptors = kRequestDescriptors;

// Sends the bytes with the descriptors, none for an empty span; false when the socket
// takes nothing.
inline bool sendWithDescriptors(int socket, const void *bytes, std::size_t size,
                                std::span<const int> descriptors) {
    if (descriptors.size() > kMostPassedDescriptors)
        return false;
    iovec data{const_cast<void *>(bytes), size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostPassedDescriptors)] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    if (!descriptors.empty()) {
        message.msg_control = control;
        message.msg_controllen = CMSG_SPACE(descriptors.size_bytes());
        cmsghdr *header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(descriptors.size_bytes());
        std::memcpy(CMSG_DATA(header), descriptors.data(), descriptors.size_bytes());
    }
    return sendmsg(socket, &message, MSG_NOSIGNAL) >= 0;
}

struct Received {
    ssize_t bytes;        // as recvmsg counts them: 0 at the socket's end, -1 on an error
    bool withDescriptors; // exactly as many as asked for came, and are in the span
};

// Receives up to size bytes and the descriptors that come with them, close-on-exec.
inline Received receiveWithDescriptors(int socket, void *bytes, std::size_t size,
                                       std::span<int> descriptors) {
    if (descriptors.size() > kMostPassedDescriptors)
        return {-1, false};
    iovec data{bytes, size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostPassedDescriptors)] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = CMSG_SPACE(descriptors.size_bytes());
    const ssize_t received = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    const cmsghdr *header = received > 0 ? CMSG_FIRSTHDR(&message) : nullptr;
    const bool withDescriptors = header && header->cmsg_level == SOL_SOCKET &&
                                 header->cmsg_type == SCM_RIGHTS &&
                                 header->cmsg_len == CMSG_LEN(descriptors.size_bytes());
    if (withDescriptors)
        std::memcpy(descriptors.data(), CMSG_DATA(header), descriptors.size_bytes());
    return {received, withDescriptors};
}

} // namespace runner
