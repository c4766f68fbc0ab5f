/*
 * Drives DatagramBatch over real loopback UDP sockets, with scripted system calls standing in for
 * kernel results that are hard to provoke. Outgoing datagrams are queued by Send and leave on
 * Flush, when the queue is full, before the socket is read again, or at the start of Wait.
 * Incoming ones are read in groups into a ring and handed out one per Receive. The tests see the
 * order of these steps by polling the peer socket between calls, and use Totals to count what was
 * sent or dropped.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "server/DatagramBatch.h"

namespace Brawler::Server {
namespace {

// A non-blocking UDP socket on 127.0.0.1 and a free port, as ENet opens its own.
class LoopbackSocket {
 public:
  // The port is left at zero, so the kernel picks a free one on bind and getsockname reads it
  // back. It is stored in host byte order.
  LoopbackSocket() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~LoopbackSocket() { ::close(fd_); }
  // A copy would close the same descriptor twice.
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  int Fd() const { return fd_; }
  std::uint16_t Port() const { return port_; }
  // ENet keeps the host in network byte order but the port in host byte order, so only the host is
  // converted here, unlike in SendTo.
  ENetAddress Address() const {
    ENetAddress address{};
    address.host = htonl(INADDR_LOOPBACK);
    address.port = port_;
    return address;
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void SendTo(const LoopbackSocket& to, const std::string& bytes) const {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(to.port_);
    ASSERT_EQ(::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address)),
              static_cast<ssize_t>(bytes.size()));
  }
  // The next datagram, or "(none)" when nothing waits.
  std::string Next() const {
    char buffer[8192];
    const ssize_t length = ::recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT);
    // An empty datagram gives a length of 0 and so an empty string, which stays distinct from
    // "(none)".
    return length < 0 ? "(none)" : std::string(buffer, static_cast<std::size_t>(length));
  }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// The buffer borrows the string's memory, so the string must stay alive and unchanged until the
// Send that uses it returns. The non-const reference keeps temporaries out.
ENetBuffer BufferOf(std::string& text) { return ENetBuffer{text.data(), text.size()}; }

TEST(DatagramBatchTest, QueuedDatagramsLeaveTogetherOnFlushWithTheirAddressesAndBytes) {
  LoopbackSocket server, first, second;
  DatagramBatch batch(server.Fd());
  std::string header = "hd", body = "-one", other = "two";
  const ENetBuffer parts[] = {BufferOf(header), BufferOf(body)};
  const ENetBuffer single[] = {BufferOf(other)};
  const ENetAddress toFirst = first.Address(), toSecond = second.Address();

  // Both parts become one datagram, and the result is its total length: 2 bytes of "hd" plus 4 of
  // "-one" make 6.
  EXPECT_EQ(batch.Send(&toFirst, parts, 2), 6);
  EXPECT_EQ(batch.Send(&toSecond, single, 1), 3);
  // ENet reuses its buffers as soon as the call returns.
  header = "XX";
  other = "XXX";
  EXPECT_EQ(batch.Queued(), 2u);
  EXPECT_EQ(first.Next(), "(none)") << "nothing leaves before the flush";

  batch.Flush();
  EXPECT_EQ(batch.Queued(), 0u);
  EXPECT_EQ(first.Next(), "hd-one");
  EXPECT_EQ(second.Next(), "two");
  EXPECT_EQ(batch.Totals().sent, 2u);
}

TEST(DatagramBatchTest, AFullBatchIsSentBeforeTheNextDatagramIsQueued) {
  LoopbackSocket server, client;
  // The queue holds two datagrams. The third Send finds it full, sends "a" and "b", then queues
  // "c", which leaves one queued.
  DatagramBatch batch(server.Fd(), 2);
  const ENetAddress to = client.Address();
  for (std::string text : {"a", "b", "c"}) {
    const ENetBuffer buffer = BufferOf(text);
    EXPECT_EQ(batch.Send(&to, &buffer, 1), 1);
  }
  EXPECT_EQ(batch.Queued(), 1u);
  EXPECT_EQ(client.Next(), "a");
  EXPECT_EQ(client.Next(), "b");
  EXPECT_EQ(client.Next(), "(none)");
  batch.Flush();
  EXPECT_EQ(client.Next(), "c");
}

TEST(DatagramBatchTest, ADatagramLargerThanEnetSendsOrWithoutAnAddressIsRefused) {
  LoopbackSocket server, client;
  DatagramBatch batch(server.Fd());
  std::string big(DatagramBatch::DatagramBytes + 1, 'x');
  const ENetBuffer buffer = BufferOf(big);
  const ENetAddress to = client.Address();
  // A refusal is -1 and leaves the queue as it was, so no shortened datagram can go out later.
  EXPECT_EQ(batch.Send(&to, &buffer, 1), -1);
  EXPECT_EQ(batch.Send(nullptr, &buffer, 1), -1);
  EXPECT_EQ(batch.Queued(), 0u);
}

// The ring hands out one datagram per call, from the right sender, across refills, and
// drops what ENet could not use without ending the round early.
TEST(DatagramBatchTest, ReceiveHandsOutEachDatagramOnceAndDropsTruncatedAndEmptyOnes) {
  LoopbackSocket server, client;
  // The ring holds two datagrams, so the six sent below need several refills.
  DatagramBatch batch(server.Fd(), 4, 2);
  client.SendTo(server, "one");
  client.SendTo(server, std::string(DatagramBatch::DatagramBytes + 100, 'x'));  // truncated in the ring
  client.SendTo(server, "");
  client.SendTo(server, "two");
  client.SendTo(server, "longer than the buffer");
  client.SendTo(server, "three");

  std::vector<std::string> got;
  for (;;) {
    char bytes[16];
    ENetBuffer buffer{bytes, sizeof(bytes)};
    ENetAddress from{};
    const int length = batch.Receive(&from, &buffer, 1);
    ASSERT_GE(length, 0);
    // Zero means that nothing is left, which ends ENet's receive loop. That is why an empty
    // datagram has to be skipped and not returned as a length of 0.
    if (length == 0) break;
    EXPECT_EQ(from.port, client.Port());
    EXPECT_EQ(from.host, htonl(INADDR_LOOPBACK));
    got.emplace_back(bytes, static_cast<std::size_t>(length));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three"}));
  // Two count as oversized: the one cut off in the ring, and the 22-byte text that does not fit
  // the caller's 16-byte buffer.
  EXPECT_EQ(batch.Totals().oversized, 2u);
  EXPECT_EQ(batch.Totals().empty, 1u);
}

TEST(DatagramBatchTest, AnswersLeaveBeforeTheNextBatchIsRead) {
  LoopbackSocket server, client;
  DatagramBatch batch(server.Fd(), 8, 2);
  for (const char* text : {"a", "b", "c"}) client.SendTo(server, text);
  char bytes[8];
  ENetBuffer in{bytes, sizeof(bytes)};
  std::string answer = "answer";
  const ENetBuffer out = BufferOf(answer);
  const ENetAddress to = client.Address();

  ASSERT_EQ(batch.Receive(nullptr, &in, 1), 1);  // "a" and "b" are in the ring
  batch.Send(&to, &out, 1);
  ASSERT_EQ(batch.Receive(nullptr, &in, 1), 1);  // "b", from the ring
  EXPECT_EQ(client.Next(), "(none)") << "the ring's datagrams are handed out without a system call";
  // The ring is empty now, so this call must read the socket. The queued answer is flushed first,
  // then "c" is read.
  ASSERT_EQ(batch.Receive(nullptr, &in, 1), 1);
  EXPECT_EQ(std::string(bytes, 1), "c");
  EXPECT_EQ(client.Next(), "answer") << "the answer left before the socket was read again";
  EXPECT_EQ(batch.Queued(), 0u);
}

TEST(DatagramBatchTest, APassEndsAfterItsShareOfDatagramsAndTheWaitGoesOnAtOnce) {
  LoopbackSocket server, client;
  const int room = 1 << 20;
  // All the datagrams are sent before the first read, and UDP drops what does not fit the receive
  // buffer, so a larger one is asked for.
  ASSERT_EQ(::setsockopt(server.Fd(), SOL_SOCKET, SO_RCVBUF, &room, sizeof room), 0);
  DatagramBatch batch(server.Fd(), 8, 64);
  int drained = 0;
  batch.SetDrainedHook([&] { ++drained; });
  const std::size_t total = DatagramBatch::PassDatagrams + 8;
  for (std::size_t i = 0; i < total; ++i) client.SendTo(server, std::to_string(i));
  char bytes[8];
  ENetBuffer in{bytes, sizeof(bytes)};
  // Receives until the first 0, as ENet does in one pass.
  const auto pass = [&] {
    std::size_t got = 0;
    while (batch.Receive(nullptr, &in, 1) > 0) ++got;
    return got;
  };

  // The pass stops with a 0 after PassDatagrams even though eight datagrams still wait, so here a
  // 0 does not mean an empty socket.
  EXPECT_EQ(pass(), DatagramBatch::PassDatagrams);
  EXPECT_EQ(drained, 1) << "ENet's pass ends before its own limit, with the drained hook";
  enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
  EXPECT_EQ(batch.Wait(&condition, 1000), 0);
  EXPECT_EQ(condition, static_cast<enet_uint32>(ENET_SOCKET_WAIT_RECEIVE)) << "more may wait: no poll";
  // The second pass takes the remaining eight and ends because the socket is empty. The hook runs
  // for this kind of end too.
  EXPECT_EQ(pass(), 8u);
  EXPECT_EQ(drained, 2);
  condition = ENET_SOCKET_WAIT_RECEIVE;
  EXPECT_EQ(batch.Wait(&condition, 0), 0);
  EXPECT_EQ(condition, static_cast<enet_uint32>(ENET_SOCKET_WAIT_NONE)) << "the socket is empty";
}

TEST(DatagramBatchTest, UpcomingShowsTheRingsNextDatagramsAndNothingPastThem) {
  LoopbackSocket server, client;
  DatagramBatch batch(server.Fd(), 4, 4);
  client.SendTo(server, "one");
  client.SendTo(server, std::string(DatagramBatch::DatagramBytes + 100, 'x'));  // truncated in the ring
  client.SendTo(server, "three");
  const auto text = [](std::span<const std::uint8_t> bytes) {
    return bytes.empty() ? std::string("(none)") : std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(text(batch.Upcoming(1)), "(none)") << "nothing read yet";

  char bytes[16];
  ENetBuffer in{bytes, sizeof(bytes)};
  // This read moves all three datagrams into the ring and hands out "one".
  ASSERT_EQ(batch.Receive(nullptr, &in, 1), 3);
  // Upcoming counts from the datagram handed out last: 0 is that one and shows nothing, 1 is the
  // truncated one, 2 is "three".
  EXPECT_EQ(text(batch.Upcoming(0)), "(none)");
  EXPECT_EQ(text(batch.Upcoming(1)), "(none)") << "a truncated datagram shows nothing";
  EXPECT_EQ(text(batch.Upcoming(2)), "three");
  EXPECT_EQ(text(batch.Upcoming(3)), "(none)") << "past the ring";
  // Receive skips the truncated datagram and returns the 5 bytes of "three", after which nothing
  // is left ahead.
  ASSERT_EQ(batch.Receive(nullptr, &in, 1), 5);
  EXPECT_EQ(text(batch.Upcoming(1)), "(none)");
}

TEST(DatagramBatchTest, WaitFlushesFirstAndSeesDatagramsTheRingStillHolds) {
  LoopbackSocket server, client;
  DatagramBatch batch(server.Fd(), 4, 4);
  std::string text = "queued";
  const ENetBuffer buffer = BufferOf(text);
  const ENetAddress to = client.Address();
  batch.Send(&to, &buffer, 1);

  enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
  // The return value only says that the wait worked; what happened is written over condition, so
  // it has to be set again before each call.
  EXPECT_EQ(batch.Wait(&condition, 0), 0);
  EXPECT_EQ(condition, static_cast<enet_uint32>(ENET_SOCKET_WAIT_NONE)) << "nothing to receive yet";
  EXPECT_EQ(client.Next(), "queued") << "the wait sent what was queued";

  client.SendTo(server, "a");
  client.SendTo(server, "b");
  condition = ENET_SOCKET_WAIT_RECEIVE;
  EXPECT_EQ(batch.Wait(&condition, 1000), 0);
  EXPECT_EQ(condition, static_cast<enet_uint32>(ENET_SOCKET_WAIT_RECEIVE));
  char bytes[8];
  ENetBuffer in{bytes, sizeof(bytes)};
  ASSERT_EQ(batch.Receive(nullptr, &in, 1), 1);  // both are in the ring now, the socket is empty
  condition = ENET_SOCKET_WAIT_RECEIVE;
  // With the socket empty, a poll alone would run out its time and report nothing. The answer has
  // to come from the ring.
  EXPECT_EQ(batch.Wait(&condition, 1000), 0);
  EXPECT_EQ(condition, static_cast<enet_uint32>(ENET_SOCKET_WAIT_RECEIVE)) << "the ring still holds one";
  EXPECT_EQ(batch.Receive(nullptr, &in, 1), 1);
  EXPECT_EQ(batch.Receive(nullptr, &in, 1), 0);
}

TEST(DatagramBatchTest, AWaitTheHookDeclinesEndsAtOnceAfterTheFlush) {
  LoopbackSocket server, client;
  DatagramBatch batch(server.Fd(), 4, 4);
  bool mayWait = false;
  // The hook reads mayWait by reference, so the test can change its answer between waits.
  batch.SetWaitHook([&] { return mayWait; });
  std::string text = "queued";
  const ENetBuffer buffer = BufferOf(text);
  const ENetAddress to = client.Address();
  batch.Send(&to, &buffer, 1);
  enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(batch.Wait(&condition, 5000), 0);
  // The limit is well above what a slow machine needs but below the 5000 ms asked for, so a real
  // wait would fail the check.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "it did not wait out the time";
  EXPECT_EQ(condition, static_cast<enet_uint32>(ENET_SOCKET_WAIT_NONE));
  EXPECT_EQ(client.Next(), "queued");

  // What the ring holds is still reported; a hook that allows the wait lets it see the socket.
  client.SendTo(server, "a");
  client.SendTo(server, "b");
  mayWait = true;
  condition = ENET_SOCKET_WAIT_RECEIVE;
  EXPECT_EQ(batch.Wait(&condition, 1000), 0);
  EXPECT_EQ(condition, static_cast<enet_uint32>(ENET_SOCKET_WAIT_RECEIVE));
  char bytes[8];
  ENetBuffer in{bytes, sizeof(bytes)};
  ASSERT_EQ(batch.Receive(nullptr, &in, 1), 1);
  // The hook declines again, yet the datagram left in the ring must still be reported: declining
  // only rules out waiting on the socket.
  mayWait = false;
  condition = ENET_SOCKET_WAIT_RECEIVE;
  EXPECT_EQ(batch.Wait(&condition, 1000), 0);
  EXPECT_EQ(condition, static_cast<enet_uint32>(ENET_SOCKET_WAIT_RECEIVE)) << "the ring still holds one";
}

// sendmmsg scripted: each step either takes some datagrams or fails with an errno.
struct FlushCase {
  const char* name;
  std::vector<int> steps;   // > 0: datagrams taken; <= 0: -errno
  std::vector<int> starts;  // the first datagram of each call
  // Every queued datagram ends in exactly one of these counts, so they add up to 5 in each case.
  std::uint64_t sent, wouldBlock, failed;
  int lastError;
};

class DatagramBatchFlushTest : public testing::TestWithParam<FlushCase> {};

TEST_P(DatagramBatchFlushTest, ShortAndFailedSendsLoseOnlyWhatTheKernelRefused) {
  const FlushCase& c = GetParam();
  std::vector<int> starts;
  std::size_t step = 0;
  DatagramBatch::Calls calls = DatagramBatch::Calls::System();
  calls.sendmmsg = [&](int, mmsghdr* messages, unsigned count, int) {
    // Each datagram's text is its own index, so the first byte of the first message tells where
    // this call starts in the queue.
    starts.push_back(static_cast<const char*>(messages[0].msg_hdr.msg_iov[0].iov_base)[0] - '0');
    // Once the script has run out, the call takes everything it is offered.
    const int result = step < c.steps.size() ? c.steps[step++] : static_cast<int>(count);
    // Like the real call, it never reports more datagrams than it was given.
    if (result > 0) return std::min(result, static_cast<int>(count));
    errno = -result;
    return -1;
  };
  LoopbackSocket server, client;
  // The queue has room for eight, so the five datagrams stay queued and the explicit Flush makes
  // all the scripted calls.
  DatagramBatch batch(server.Fd(), 8, 8, calls);
  const ENetAddress to = client.Address();
  for (int i = 0; i < 5; ++i) {
    std::string text = std::to_string(i);
    const ENetBuffer buffer = BufferOf(text);
    ASSERT_EQ(batch.Send(&to, &buffer, 1), 1);
  }
  batch.Flush();
  EXPECT_EQ(starts, c.starts);
  EXPECT_EQ(batch.Totals().sent, c.sent);
  EXPECT_EQ(batch.Totals().wouldBlock, c.wouldBlock);
  EXPECT_EQ(batch.Totals().failed, c.failed);
  EXPECT_EQ(batch.Totals().lastError, c.lastError);
  EXPECT_EQ(batch.Queued(), 0u);
}

// In ShortThenBadThenTheRest the first call takes datagram 0, the second starts at 1 and fails, so
// only that one is dropped, and the third starts at 2 and takes three: 4 sent, 1 failed. An
// interrupted call is repeated from the same start. A full buffer drops all that remains, counted
// as wouldBlock and without setting lastError. The names become part of the test names, so gtest
// needs them unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatagramBatchFlushTest,
    testing::Values(FlushCase{"AllAtOnce", {5}, {0}, 5, 0, 0, 0},
                    FlushCase{"ShortThenTheRest", {2, 3}, {0, 2}, 5, 0, 0, 0},
                    FlushCase{"ShortThenBufferFull", {2, -EAGAIN}, {0, 2}, 2, 3, 0, 0},
                    FlushCase{"BufferFullAtOnce", {-EWOULDBLOCK}, {0}, 0, 5, 0, 0},
                    FlushCase{"InterruptedThenAll", {-EINTR, 5}, {0, 0}, 5, 0, 0, 0},
                    FlushCase{"OneBadDestination", {-EPERM, 4}, {0, 1}, 4, 0, 1, EPERM},
                    FlushCase{"ShortThenBadThenTheRest", {1, -ENETUNREACH, 3}, {0, 1, 2}, 4, 0, 1, ENETUNREACH}),
    [](const testing::TestParamInfo<FlushCase>& info) { return std::string(info.param.name); });

struct ReceiveErrorCase {
  const char* name;
  int error;
  int expected;  // what ENet is told
};

class DatagramBatchReceiveErrorTest : public testing::TestWithParam<ReceiveErrorCase> {};

TEST_P(DatagramBatchReceiveErrorTest, SocketErrorsAreReportedAsEnetExpects) {
  const ReceiveErrorCase& c = GetParam();
  int calls = 0;
  DatagramBatch::Calls system = DatagramBatch::Calls::System();
  // The copy keeps the other system calls real, while the untouched set lets the replacement below
  // pass later calls on to the real recvmmsg.
  DatagramBatch::Calls failing = system;
  failing.recvmmsg = [&](int socket, mmsghdr* messages, unsigned count, int flags) {
    // The first call fails; an interrupted one is then retried and finds the datagram.
    if (calls++ == 0) {
      errno = c.error;
      return -1;
    }
    return system.recvmmsg(socket, messages, count, flags);
  };
  LoopbackSocket server, client;
  DatagramBatch batch(server.Fd(), 4, 4, failing);
  client.SendTo(server, "hi");
  char bytes[8];
  ENetBuffer buffer{bytes, sizeof(bytes)};
  // The datagram is already waiting, so the result shows whether the call was retried.
  EXPECT_EQ(batch.Receive(nullptr, &buffer, 1), c.expected);
}

// EINTR is retried within the same Receive and gives the 2 bytes of "hi". EAGAIN is taken as
// nothing waiting and gives 0 without a second try, and the other errors give -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatagramBatchReceiveErrorTest,
    testing::Values(ReceiveErrorCase{"NothingWaiting", EAGAIN, 0}, ReceiveErrorCase{"Interrupted", EINTR, 2},
                    ReceiveErrorCase{"SocketError", ECONNREFUSED, -1}, ReceiveErrorCase{"BadSocket", EBADF, -1}),
    [](const testing::TestParamInfo<ReceiveErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Brawler::Server
