/*
 * Queues outgoing datagrams and reads incoming ones in batches, so that one system call can serve
 * many. Send copies into a send slot and Flush hands the queued slots to the kernel; Receive takes
 * one datagram at a time from the receive ring, which ReceiveOne refills once it is used up.
 * Refilling and waiting both flush first, so answers don't sit in the queue meanwhile. A
 * process-wide pointer leads the socket hooks to the one attached batch.
 */
#include "server/DatagramBatch.h"

#include <netinet/in.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace Brawler::Server {
namespace {

DatagramBatch* attached = nullptr;

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

std::size_t TotalLength(const ENetBuffer* buffers, std::size_t count) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) total += buffers[i].dataLength;
  return total;
}

}  // namespace

DatagramBatch::Calls DatagramBatch::Calls::System() {
  Calls calls;
  calls.sendmmsg = [](int socket, mmsghdr* messages, unsigned count, int flags) {
    return ::sendmmsg(socket, messages, count, flags);
  };
  calls.recvmmsg = [](int socket, mmsghdr* messages, unsigned count, int flags) {
    return ::recvmmsg(socket, messages, count, flags, nullptr);
  };
  return calls;
}

// Wires each header to its slot's address and, through an iovec, to its bytes, once for the
// batch's life. The headers hold raw pointers into the slot and iovec vectors, so neither may be
// resized afterwards.
DatagramBatch::DatagramBatch(int socket, std::size_t sendSlots, std::size_t receiveSlots, Calls calls)
    : socket_(socket), calls_(std::move(calls)) {
  const auto prepare = [](std::vector<Slot>& slots, std::vector<mmsghdr>& headers, std::vector<iovec>& vectors,
                          std::size_t count) {
    // At least one slot: with none, Send would flush and then still index an empty vector.
    slots.resize(std::max<std::size_t>(count, 1));
    headers.assign(slots.size(), mmsghdr{});
    vectors.assign(slots.size(), iovec{});
    for (std::size_t i = 0; i < slots.size(); ++i) {
      slots[i].bytes = std::make_unique<std::uint8_t[]>(DatagramBytes);
      vectors[i].iov_base = slots[i].bytes.get();
      vectors[i].iov_len = DatagramBytes;
      headers[i].msg_hdr.msg_name = &slots[i].address;
      headers[i].msg_hdr.msg_namelen = sizeof(slots[i].address);
      headers[i].msg_hdr.msg_iov = &vectors[i];
      headers[i].msg_hdr.msg_iovlen = 1;
    }
  };
  prepare(sendSlots_, sendHeaders_, sendVectors_, sendSlots);
  prepare(receiveSlots_, receiveHeaders_, receiveVectors_, receiveSlots);
}

int DatagramBatch::Send(const ENetAddress* to, const ENetBuffer* buffers, std::size_t bufferCount) {
  const std::size_t length = TotalLength(buffers, bufferCount);
  // ENet's server socket is unconnected, and ENet keeps its datagrams within its MTU.
  if (to == nullptr || length > DatagramBytes) return -1;
  if (queued_ == sendSlots_.size()) Flush();
  Slot& slot = sendSlots_[queued_];
  std::uint8_t* out = slot.bytes.get();
  for (std::size_t i = 0; i < bufferCount; ++i) {
    if (buffers[i].dataLength == 0) continue;
    std::memcpy(out, buffers[i].data, buffers[i].dataLength);
    out += buffers[i].dataLength;
  }
  slot.length = length;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // ENet keeps the port in host order but the host already in network order, so only the port is
  // converted.
  address.sin_port = ENET_HOST_TO_NET_16(to->port);
  address.sin_addr.s_addr = to->host;
  std::memcpy(&slot.address, &address, sizeof(address));
  sendHeaders_[queued_].msg_hdr.msg_namelen = sizeof(address);
  sendVectors_[queued_].iov_len = length;
  ++queued_;
  return static_cast<int>(length);
}

// Works through the queue by offset, since sendmmsg may stop short. With 10 queued, a return of 4
// moves start to 4; an error on the next call counts datagram 4 as failed and goes on from 5.
void DatagramBatch::Flush() {
  std::size_t start = 0;
  while (start < queued_) {
    const int sent =
        calls_.sendmmsg(socket_, &sendHeaders_[start], static_cast<unsigned>(queued_ - start), MSG_NOSIGNAL);
    if (sent > 0) {
      counts_.sent += static_cast<std::uint64_t>(sent);
      start += static_cast<std::size_t>(sent);
      continue;
    }
    // A return of 0 sets no errno; taken as a full buffer it ends the loop, which would otherwise
    // make no progress.
    const int error = sent == 0 ? EAGAIN : errno;
    if (error == EINTR) continue;
    if (WouldBlock(error)) {
      // The send buffer is full; the rest would be refused the same way.
      counts_.wouldBlock += queued_ - start;
      break;
    }
    // A call that stopped short reports the first datagram it could not send: that one
    // is lost (a bad destination, say), the others still go.
    ++counts_.failed;
    counts_.lastError = error;
    ++start;
  }
  queued_ = 0;
}

// After 192 datagrams in a row the next call reports 0 without touching the ring, and passCut_
// stays set until the call after that, so HasReceived holds in between. The count is reset before
// the hook runs.
int DatagramBatch::Receive(ENetAddress* from, ENetBuffer* buffers, std::size_t bufferCount) {
  passCut_ = thisPass_ >= PassDatagrams;
  const int length = passCut_ ? 0 : ReceiveOne(from, buffers, bufferCount);
  if (length > 0) {
    ++thisPass_;
    return length;
  }
  thisPass_ = 0;
  if (drained_) drained_();
  return length;
}

int DatagramBatch::ReceiveOne(ENetAddress* from, ENetBuffer* buffers, std::size_t bufferCount) {
  const std::size_t room = TotalLength(buffers, bufferCount);
  for (;;) {
    if (next_ == received_) {
      // What the last batch's datagrams made leaves before the next batch is read: a server
      // behind on its socket (after a stall) reads hundreds of datagrams in one round, and the
      // first ones' answers would otherwise wait for all of them. It costs one more sendmmsg
      // for each recvmmsg at most, beside the kernel's work for every datagram.
      Flush();
      next_ = received_ = 0;
      // recvmmsg writes these fields back for each datagram: an address length left at 16, for
      // one, would cap the next address stored there at 16 bytes.
      for (mmsghdr& header : receiveHeaders_) {
        header.msg_hdr.msg_namelen = sizeof(sockaddr_storage);
        header.msg_hdr.msg_flags = 0;
        header.msg_len = 0;
      }
      const int count =
          calls_.recvmmsg(socket_, receiveHeaders_.data(), static_cast<unsigned>(receiveHeaders_.size()), MSG_DONTWAIT);
      if (count < 0) {
        if (errno == EINTR) continue;
        return WouldBlock(errno) ? 0 : -1;
      }
      if (count == 0) return 0;
      received_ = static_cast<std::size_t>(count);
    }
    const mmsghdr& header = receiveHeaders_[next_];
    const Slot& slot = receiveSlots_[next_];
    ++next_;
    const std::size_t length = header.msg_len;
    // Neither kind is handed out cut short: MSG_TRUNC means the datagram outgrew its slot, the
    // second test that it outgrows the caller's buffers.
    if ((header.msg_hdr.msg_flags & MSG_TRUNC) != 0 || length > room) {
      ++counts_.oversized;
      continue;
    }
    // An empty datagram would read as "nothing waiting" to ENet and end its round early.
    if (length == 0) {
      ++counts_.empty;
      continue;
    }
    const std::uint8_t* in = slot.bytes.get();
    std::size_t left = length;
    for (std::size_t i = 0; i < bufferCount && left > 0; ++i) {
      const std::size_t part = std::min(left, buffers[i].dataLength);
      std::memcpy(buffers[i].data, in, part);
      in += part;
      left -= part;
    }
    if (from != nullptr) {
      sockaddr_in address{};
      std::memcpy(&address, &slot.address, sizeof(address));
      from->host = address.sin_addr.s_addr;
      from->port = ENET_NET_TO_HOST_16(address.sin_port);
    }
    return static_cast<int>(length);
  }
}

// next_ already stands past the datagram handed out last, so ahead 1 means next_ itself: with
// next_ 2 and received_ 5, ahead 1 to 3 give datagrams 2 to 4, and 4 gives nothing. The span
// points into the ring and holds only until Receive refills it.
std::span<const std::uint8_t> DatagramBatch::Upcoming(std::size_t ahead) const {
  if (ahead == 0 || next_ + ahead - 1 >= received_) return {};
  const std::size_t index = next_ + ahead - 1;
  const mmsghdr& header = receiveHeaders_[index];
  if ((header.msg_hdr.msg_flags & MSG_TRUNC) != 0) return {};
  return {receiveSlots_[index].bytes.get(), header.msg_len};
}

int DatagramBatch::Wait(enet_uint32* condition, enet_uint32 timeoutMs) {
  Flush();
  // Asked before the ring is looked at, so the hook runs at every Wait, also at those the ring
  // answers.
  const bool mayWait = !mayWait_ || mayWait_();
  if ((*condition & ENET_SOCKET_WAIT_RECEIVE) != 0 && HasReceived()) {
    *condition = ENET_SOCKET_WAIT_RECEIVE;
    return 0;
  }
  if (!mayWait) {
    *condition = ENET_SOCKET_WAIT_NONE;
    return 0;
  }
  pollfd poll{};
  poll.fd = socket_;
  if ((*condition & ENET_SOCKET_WAIT_SEND) != 0) poll.events |= POLLOUT;
  if ((*condition & ENET_SOCKET_WAIT_RECEIVE) != 0) poll.events |= POLLIN;
  // poll takes a signed int and waits without end on a negative one, which a larger timeout could
  // turn into.
  const int ready = ::poll(&poll, 1, static_cast<int>(std::min<enet_uint32>(timeoutMs, INT_MAX)));
  if (ready < 0) {
    if (errno == EINTR && (*condition & ENET_SOCKET_WAIT_INTERRUPT) != 0) {
      *condition = ENET_SOCKET_WAIT_INTERRUPT;
      return 0;
    }
    return -1;
  }
  *condition = ENET_SOCKET_WAIT_NONE;
  if ((poll.revents & POLLOUT) != 0) *condition |= ENET_SOCKET_WAIT_SEND;
  if ((poll.revents & POLLIN) != 0) *condition |= ENET_SOCKET_WAIT_RECEIVE;
  return 0;
}

DatagramBatch* DatagramBatch::Attached(int socket) {
  return attached != nullptr && attached->socket_ == socket ? attached : nullptr;
}

void DatagramBatch::Attach(DatagramBatch* batch) { attached = batch; }

void DatagramBatch::Detach(DatagramBatch* batch) {
  if (attached == batch) attached = nullptr;
}

}  // namespace Brawler::Server
