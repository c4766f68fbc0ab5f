// The server executable's own enet_socket_send / enet_socket_receive / enet_socket_wait.
// Defined here, they take the place of libenet's for every call ENet makes (the library
// calls them through its PLT), so the server's socket can batch its datagrams
// (DatagramBatch). Any other socket goes on to libenet's own functions unchanged.
//
// Only brawler-server links this file: the game and the tests keep ENet as it is.

#include <dlfcn.h>
#include <enet/enet.h>

#include <cstdio>
#include <cstdlib>

#include "server/DatagramBatch.h"

namespace {

using Brawler::Server::DatagramBatch;

// libenet's definition of `name`, found once.
template <typename Function>
Function* Library(Function*, const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  if (found == nullptr) {
    std::fprintf(stderr, "brawler-server: libenet has no %s\n", name);
    std::abort();
  }
  return reinterpret_cast<Function*>(found);
}

}  // namespace

extern "C" {

int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers, size_t bufferCount) {
  if (DatagramBatch* batch = DatagramBatch::Attached(socket)) return batch->Send(address, buffers, bufferCount);
  static auto* const library = Library(&enet_socket_send, "enet_socket_send");
  return library(socket, address, buffers, bufferCount);
}

int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers, size_t bufferCount) {
  if (DatagramBatch* batch = DatagramBatch::Attached(socket)) return batch->Receive(address, buffers, bufferCount);
  static auto* const library = Library(&enet_socket_receive, "enet_socket_receive");
  return library(socket, address, buffers, bufferCount);
}

int enet_socket_wait(ENetSocket socket, enet_uint32* condition, enet_uint32 timeout) {
  if (DatagramBatch* batch = DatagramBatch::Attached(socket)) return batch->Wait(condition, timeout);
  static auto* const library = Library(&enet_socket_wait, "enet_socket_wait");
  return library(socket, condition, timeout);
}

}  // extern "C"
