#pragma once
// Batches one UDP socket's datagrams into one system call each way (sendmmsg, recvmmsg).
//
// Under load the server's time goes mostly to the kernel's cost per datagram, and one
// sendmsg/recvmsg per datagram pays the system call's entry and exit every time. ENet
// sends and receives through enet_socket_send / enet_socket_receive / enet_socket_wait,
// and the server executable defines those three (EnetSocketHooks.cpp) so that, for the
// socket attached here, they come to this class:
//  - Send copies the datagram (ENet reuses its buffers at once) and returns its length,
//    as a sendmsg that took it would; Flush sends everything queued with sendmmsg. The
//    owner flushes after every ENet call that may send, and Wait flushes before it blocks.
//  - Receive hands out one datagram per call from a ring that recvmmsg fills, with
//    ENet's contract: the length, 0 when nothing is waiting, -1 on a socket error.
//  - Wait reports "receive" at once while the ring holds datagrams, since polling the
//    socket would not see them.
//  - Whenever Receive finds nothing more waiting (or fails), it calls the drained hook: ENet
//    ends its receiving there, and its owner may want to know before ENet goes on.
//  - ENet reads at most 256 datagrams in one pass and then walks its peers; after PassDatagrams
//    the batch reports nothing waiting once (the drained hook runs), so every pass ends there,
//    and the Wait after it reports "receive" at once, as it does while the ring holds datagrams.
//  - Every Wait asks the wait hook (ENet's service waits there between its passes): false
//    ends the wait at once as a time-out would, unless the ring holds datagrams, which ends
//    ENet's service (its owner has what it came for).
// Datagrams the kernel will not take (a full send buffer) are lost, as they are with
// ENet's own sendmsg; reliable ones are sent again by ENet. Datagrams larger than ENet's
// biggest are dropped on receipt and counted, not reported as a socket error.

#include <enet/enet.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Brawler::Server {

class DatagramBatch {
 public:
  // The system calls, replaceable so tests can make them fail or stop short.
  struct Calls {
    std::function<int(int socket, mmsghdr* messages, unsigned count, int flags)> sendmmsg;
    std::function<int(int socket, mmsghdr* messages, unsigned count, int flags)> recvmmsg;
    static Calls System();
  };
  struct Counts {
    std::uint64_t sent = 0;        // datagrams the kernel took
    std::uint64_t wouldBlock = 0;  // lost to a full send buffer
    std::uint64_t failed = 0;      // lost to another send error
    int lastError = 0;             // errno of the latest failure
    std::uint64_t oversized = 0;   // received datagrams too large for ENet, dropped
    std::uint64_t empty = 0;       // received datagrams with nothing in them, dropped
  };

  static constexpr std::size_t DatagramBytes = ENET_PROTOCOL_MAXIMUM_MTU;
  // Datagrams handed out before one "nothing waiting" (fewer than ENet's 256 a pass).
  static constexpr std::size_t PassDatagrams = 192;

  explicit DatagramBatch(int socket, std::size_t sendSlots = 128, std::size_t receiveSlots = 64,
                         Calls calls = Calls::System());
  DatagramBatch(const DatagramBatch&) = delete;
  DatagramBatch& operator=(const DatagramBatch&) = delete;

  int Socket() const { return socket_; }

  // enet_socket_send: queues the datagram and returns its length (flushing first when the
  // batch is full); -1 when the datagram is larger than any ENet sends, or has no address.
  int Send(const ENetAddress* to, const ENetBuffer* buffers, std::size_t bufferCount);
  // Sends what is queued. A datagram the kernel refuses is dropped and counted; the rest
  // still go.
  void Flush();
  std::size_t Queued() const { return queued_; }

  // enet_socket_receive.
  int Receive(ENetAddress* from, ENetBuffer* buffers, std::size_t bufferCount);
  // The datagram `ahead` places after the one Receive handed out last, while the ring holds
  // it (empty otherwise, and for one that will be dropped): its owner may look ahead.
  std::span<const std::uint8_t> Upcoming(std::size_t ahead) const;
  // Datagrams in the ring, or a pass ended early with more maybe waiting.
  bool HasReceived() const { return next_ < received_ || passCut_; }
  // Called whenever Receive returns nothing (0 or -1).
  void SetDrainedHook(std::function<void()> hook) { drained_ = std::move(hook); }
  // Asked at every Wait; false: no wait, nothing reported but what the ring holds.
  void SetWaitHook(std::function<bool()> hook) { mayWait_ = std::move(hook); }

  // enet_socket_wait: flushes, then answers from the ring or polls the socket.
  int Wait(enet_uint32* condition, enet_uint32 timeoutMs);

  const Counts& Totals() const { return counts_; }

  // The batch ENet's socket calls go to for `socket` (the one attached), or null. One per
  // process: the hooks are plain C functions and have nowhere else to find it.
  static DatagramBatch* Attached(int socket);
  static void Attach(DatagramBatch* batch);
  static void Detach(DatagramBatch* batch);  // only if it is the one attached

 private:
  struct Slot {
    sockaddr_storage address{};
    std::size_t length = 0;
    std::unique_ptr<std::uint8_t[]> bytes;
  };
  void PrepareSend(std::size_t index);
  int ReceiveOne(ENetAddress* from, ENetBuffer* buffers, std::size_t bufferCount);

  int socket_;
  Calls calls_;
  std::vector<Slot> sendSlots_;
  std::vector<mmsghdr> sendHeaders_;
  std::vector<iovec> sendVectors_;
  std::size_t queued_ = 0;
  std::vector<Slot> receiveSlots_;
  std::vector<mmsghdr> receiveHeaders_;
  std::vector<iovec> receiveVectors_;
  std::size_t received_ = 0;  // datagrams in the ring
  std::size_t next_ = 0;      // the next one to hand out
  std::size_t thisPass_ = 0;  // handed out since the last "nothing waiting"
  bool passCut_ = false;      // the last "nothing waiting" was the pass's end, not the socket's
  Counts counts_;
  std::function<void()> drained_;
  std::function<bool()> mayWait_;
};

}  // namespace Brawler::Server
