/*
 * Keeps the known views by id and passes remote calls and stream updates to the functions
 * registered for them. A view must be registered before AddRpc or SetStream, which do nothing for
 * an unknown id. tokens_ is a second index, from a handler's token to its view and method, so that
 * a handler can be removed by token alone; adding and removing handlers changes both tables
 * together.
 */
#include "platform/net/ViewRegistry.h"

#include "platform/net/proto/NetProtocol.h"

namespace engine {

namespace {

// The count must match exactly, since the typed wrappers index the arguments without a bounds
// check. For the signature {Int, String}, the arguments {Int, Empty} fit and the string arrives
// empty, while {Int} or {Float, String} do not fit.
bool Fits(const std::vector<NetValueType>& signature, const NetValues& args) {
  if (signature.size() != args.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const NetValueType type = TypeOf(args[i]);
    if (type != NetValueType::Empty && type != signature[i]) return false;
  }
  return true;
}

}  // namespace

bool ViewRegistry::Register(std::int32_t viewId, std::int32_t owner) {
  if (viewId < 1 || viewId > NetProtocol::MaxViewId || views_.count(viewId) != 0) return false;
  views_[viewId].owner = owner;
  return true;
}

void ViewRegistry::Unregister(std::int32_t viewId) {
  const auto found = views_.find(viewId);
  if (found == views_.end()) return;
  // The tokens go while the handler lists still exist to name them; a later RemoveRpc with one of
  // them finds nothing and returns.
  for (const auto& [method, handlers] : found->second.rpcs) {
    for (const Handler& handler : handlers) tokens_.erase(handler.token);
  }
  views_.erase(found);
}

std::int32_t ViewRegistry::OwnerOf(std::int32_t viewId) const {
  const auto found = views_.find(viewId);
  return found == views_.end() ? -1 : found->second.owner;
}

std::vector<std::int32_t> ViewRegistry::ViewIds() const {
  std::vector<std::int32_t> ids;
  ids.reserve(views_.size());
  // A snapshot in no particular order, which stays valid while views come and go.
  for (const auto& [id, view] : views_) ids.push_back(id);
  return ids;
}

ViewRegistry::Token ViewRegistry::AddRpc(std::int32_t viewId, const std::string& method,
                                         std::vector<NetValueType> signature, RpcHandler handler) {
  const auto found = views_.find(viewId);
  // Tokens start at 1, so 0 can mean failure, and passing it to RemoveRpc is harmless.
  if (found == views_.end() || !handler) return 0;
  const Token token = nextToken_++;
  found->second.rpcs[method].push_back(Handler{token, std::move(signature), std::move(handler)});
  tokens_[token] = {viewId, method};
  return token;
}

void ViewRegistry::RemoveRpc(Token token) {
  const auto found = tokens_.find(token);
  if (found == tokens_.end()) return;
  // Copied out, because the erase below destroys the entry.
  const auto [viewId, method] = found->second;
  tokens_.erase(found);
  const auto view = views_.find(viewId);
  if (view == views_.end()) return;
  auto handlers = view->second.rpcs.find(method);
  if (handlers == view->second.rpcs.end()) return;
  std::erase_if(handlers->second, [token](const Handler& h) { return h.token == token; });
  if (handlers->second.empty()) view->second.rpcs.erase(handlers);
}

int ViewRegistry::Invoke(std::int32_t viewId, const std::string& method, const NetValues& args,
                         const RpcInfo& info) const {
  const auto view = views_.find(viewId);
  if (view == views_.end()) return 0;
  const auto handlers = view->second.rpcs.find(method);
  if (handlers == view->second.rpcs.end()) return 0;
  // A handler may add or remove handlers (or destroy the view); run on a copy.
  std::vector<RpcHandler> fitting;
  for (const Handler& handler : handlers->second) {
    if (Fits(handler.signature, args)) fitting.push_back(handler.run);
  }
  // The copy fixes the set for this call: a handler removed by an earlier one still runs, and one
  // added now waits for the next call.
  for (const RpcHandler& run : fitting) run(args, info);
  return static_cast<int>(fitting.size());
}

void ViewRegistry::SetStream(std::int32_t viewId, StreamWriter writer, StreamReader reader) {
  const auto found = views_.find(viewId);
  if (found == views_.end()) return;
  found->second.writer = std::move(writer);
  found->second.reader = std::move(reader);
}

bool ViewRegistry::HasStreamWriter(std::int32_t viewId) const {
  const auto found = views_.find(viewId);
  return found != views_.end() && static_cast<bool>(found->second.writer);
}

bool ViewRegistry::Write(std::int32_t viewId, NetworkStream& stream) const {
  const auto found = views_.find(viewId);
  if (found == views_.end() || !found->second.writer) return false;
  found->second.writer(stream);
  // True means the writer ran, even if it put no values in the stream.
  return true;
}

bool ViewRegistry::Read(std::int32_t viewId, NetworkStream& stream, const RpcInfo& info) const {
  const auto found = views_.find(viewId);
  if (found == views_.end() || !found->second.reader) return false;
  // Run from a copy, since a reader that unregisters its own view would destroy the stored
  // function while it is running.
  const StreamReader reader = found->second.reader;
  reader(stream, info);
  return true;
}

}  // namespace engine
