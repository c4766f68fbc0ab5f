/*
 * Looks the client up afresh for each question and stores nothing; without a current engine the
 * module is not asked for, and without a client the yes-or-no questions answer false.
 */
#include "foundation/Online.h"

#include "platform/net/NetworkModule.h"

namespace Brawler {

engine::NetworkClient* Online::Client() {
  engine::NetworkModule* module = engine::Engine::Current() ? engine::NetworkModule::Get() : nullptr;
  return module ? &module->Client() : nullptr;
}

bool Online::IsConnected() {
  const engine::NetworkClient* client = Client();
  return client && client->IsConnected();
}

bool Online::InRoom() {
  const engine::NetworkClient* client = Client();
  return client && client->InRoom();
}

bool Online::IsMasterClient() {
  const engine::NetworkClient* client = Client();
  return client && client->IsMasterClient();
}

}  // namespace Brawler
