/*
 * Turns typed messages into bounded MessagePack arrays of the form [version, kind, fields...] and
 * back. Both ways run the message's own Fields method, handing it an Encoder or a Decoder, so
 * field order and limits agree on the two sides. Decoding goes from a shape check over the raw
 * bytes to a library parse into a value tree, then to the header checks and the typed field reads.
 * Relaying skips the tree: it walks the bytes with MsgPackReader and copies field bytes unchanged
 * behind a new header.
 */
#include "platform/net/proto/MessageCodec.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/net/proto/MsgPackReader.h"

namespace engine {

namespace {

using json = nlohmann::json;

// ---- field rules shared by the encoder and the decoder --------------------------------

bool IsValidUtf8(std::string_view text) {
  // Read as unsigned, because a plain char may be signed and bytes from 0x80 up would then compare
  // as negative.
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else
      return false;
    // i + extra is the index of the last continuation byte, so a sequence cut off by the end of
    // the text is refused before it is read.
    if (i + extra >= n) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Indexed by the number of continuation bytes, this refuses a code point written longer than
    // it needs, and surrogates too. E2 82 AC gives 2, then 130, then 0x20AC, which is at least
    // 0x800 and passes; C0 80 gives 0, below 0x80, and fails.
    static constexpr std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Names are printable ASCII, so their byte limit is also a character limit. Space (0x20) is
// allowed, while control characters and anything above 0x7E are not.
bool IsValidName(const std::string& name, bool allowEmpty) {
  if (name.size() > NetProtocol::MaxNameBytes) return false;
  if (name.empty()) return allowEmpty;
  for (unsigned char c : name) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

bool IsValidText(const std::string& text, std::size_t maxBytes) { return text.size() <= maxBytes && IsValidUtf8(text); }

// NaN is refused along with the infinities; it is unequal to itself, so a message holding one
// could not compare equal after a round trip.
bool IsWireFloat(float value) { return std::isfinite(value); }

bool IsValidValue(const NetValue& value) {
  if (const auto* f = std::get_if<float>(&value)) return IsWireFloat(*f);
  if (const auto* v = std::get_if<NetVector2>(&value)) return IsWireFloat(v->x) && IsWireFloat(v->y);
  if (const auto* s = std::get_if<std::string>(&value)) return IsValidText(*s, NetProtocol::MaxTextBytes);
  // Null, booleans and 32-bit integers have no value that is out of bounds.
  return true;
}

bool AreValidValues(const NetValues& values, std::size_t maxCount) {
  if (values.size() > maxCount) return false;
  for (const NetValue& value : values) {
    if (!IsValidValue(value)) return false;
  }
  return true;
}

// Checks the count before filling the set, so the set stays within maxCount. A repeated id fails
// because insert reports that nothing was added: {1001, 1001} is refused at its second element.
bool AreValidIds(const std::vector<std::int32_t>& ids, std::size_t minCount, std::size_t maxCount, std::int32_t min,
                 std::int32_t max) {
  if (ids.size() < minCount || ids.size() > maxCount) return false;
  std::set<std::int32_t> seen;
  for (std::int32_t id : ids) {
    if (id < min || id > max || !seen.insert(id).second) return false;
  }
  return true;
}

// ---- encoder -------------------------------------------------------------------------

json ValueToJson(const NetValue& value) {
  return std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        // A float is widened to double, which is exact, and stays a floating-point number in the
        // tree, so 3.0f does not come back as the integer 3. A vector becomes a two-element array,
        // the one array form that ReadValue accepts as a value.
        if constexpr (std::is_same_v<T, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<T, float>)
          return static_cast<double>(v);
        else if constexpr (std::is_same_v<T, NetVector2>)
          return json::array({static_cast<double>(v.x), static_cast<double>(v.y)});
        else
          return v;
      },
      value);
}

json ValuesToJson(const NetValues& values) {
  json out = json::array();
  for (const NetValue& value : values) out.push_back(ValueToJson(value));
  return out;
}

// Appends one array element per field. A field that fails its check is still appended, so the
// caller must look at Error() before using the output. The fields are taken by non-const reference
// to match Decoder's signatures, which lets one Fields method serve both classes.
class Encoder {
 public:
  explicit Encoder(json& out) : out_(out) {}
  const std::string& Error() const { return error_; }

  void Int(const char* name, std::int32_t& f, std::int32_t min, std::int32_t max) {
    Check(name, f >= min && f <= max);
    out_.push_back(f);
  }
  void UInt(const char* name, std::uint32_t& f, std::uint32_t min, std::uint32_t max) {
    Check(name, f >= min && f <= max);
    out_.push_back(f);
  }
  void Byte(const char* name, std::uint8_t& f, std::uint8_t min, std::uint8_t max) {
    Check(name, f >= min && f <= max);
    out_.push_back(f);
  }
  template <class E>
  void Enum(const char* name, E& f, std::uint8_t max) {
    // The raw number is what travels; the check treats 0 to max as the valid range.
    const auto raw = static_cast<std::uint8_t>(f);
    Check(name, raw <= max);
    out_.push_back(raw);
  }
  void Bool(const char*, bool& f) { out_.push_back(f); }
  // An unset value is written as nil instead of being left out, because fields are known by
  // position and a gap would shift the ones after it.
  void OptionalBool(const char*, std::optional<bool>& f) {
    if (f)
      out_.push_back(*f);
    else
      out_.push_back(nullptr);
  }
  void Name(const char* name, std::string& f, bool allowEmpty) {
    Check(name, IsValidName(f, allowEmpty));
    out_.push_back(f);
  }
  void Text(const char* name, std::string& f, std::size_t maxBytes) {
    Check(name, IsValidText(f, maxBytes));
    out_.push_back(f);
  }
  void Float(const char* name, float& f) {
    Check(name, IsWireFloat(f));
    out_.push_back(static_cast<double>(f));
  }
  void Vector(const char* name, NetVector2& f) {
    Check(name, IsWireFloat(f.x) && IsWireFloat(f.y));
    out_.push_back(ValueToJson(f));
  }
  void Values(const char* name, NetValues& f, std::size_t maxCount) {
    Check(name, AreValidValues(f, maxCount));
    out_.push_back(ValuesToJson(f));
  }
  void Ids(const char* name, std::vector<std::int32_t>& f, std::size_t minCount, std::size_t maxCount, std::int32_t min,
           std::int32_t max) {
    Check(name, AreValidIds(f, minCount, maxCount, min, max));
    out_.push_back(f);
  }
  // Each entry is written as [viewId, [values...]], the same layout that ScanStream walks in raw
  // bytes. One bad entry marks the whole field as out of bounds.
  void Streams(const char* name, std::vector<StreamEntry>& f) {
    bool ok = f.size() <= NetProtocol::MaxStreamViews;
    json entries = json::array();
    for (const StreamEntry& entry : f) {
      ok = ok && entry.viewId >= 1 && entry.viewId <= NetProtocol::MaxViewId &&
           AreValidValues(entry.values, NetProtocol::MaxStreamValues);
      entries.push_back(json::array({entry.viewId, ValuesToJson(entry.values)}));
    }
    Check(name, ok);
    out_.push_back(std::move(entries));
  }

 private:
  void Check(const char* name, bool ok) {
    // Keeps the first failure, so the message names the field where the trouble began.
    if (!ok && error_.empty()) error_ = std::string("field ") + name + " out of bounds";
  }
  json& out_;
  std::string error_;
};

// ---- bounded MessagePack reader -----------------------------------------------------

// Builds the value tree while refusing what no message contains: maps, binary data,
// nesting deeper than MaxNesting, and element counts the input cannot hold. The library
// parser is recursive, so the depth limit also keeps a hostile input off the stack.
class BoundedReader final : public nlohmann::json_sax<json> {
 public:
  explicit BoundedReader(std::size_t inputSize) : inputSize_(inputSize) {}

  // Each callback returns true to let the parser go on and false to stop it at once.
  bool null() override { return Add(nullptr); }
  bool boolean(bool v) override { return Add(v); }
  bool number_integer(number_integer_t v) override { return Add(v); }
  bool number_unsigned(number_unsigned_t v) override { return Add(v); }
  bool number_float(number_float_t v, const string_t&) override { return Add(v); }
  bool string(string_t& v) override { return Add(std::move(v)); }
  bool binary(binary_t&) override { return Fail(DecodeErrorCode::Malformed, "binary data"); }
  // Refusing a map at its start ends the parse there; the key and end callbacks refuse as well
  // because the interface requires them.
  bool start_object(std::size_t) override { return Fail(DecodeErrorCode::Malformed, "map"); }
  bool key(string_t&) override { return Fail(DecodeErrorCode::Malformed, "map"); }
  bool end_object() override { return Fail(DecodeErrorCode::Malformed, "map"); }
  bool start_array(std::size_t elements) override {
    // The largest size_t is the library's mark for an unknown length, so it is let through. Each
    // element takes at least one byte, so a 20-byte input that announces 1000 elements cannot be
    // honest and is refused from its header.
    if (elements != static_cast<std::size_t>(-1) && elements > inputSize_) {
      return Fail(DecodeErrorCode::Malformed, "array count beyond the input");
    }
    // stack_ holds the arrays still open, so its size is the current depth. The test comes before
    // the new array is added.
    if (stack_.size() >= NetProtocol::MaxNesting) return Fail(DecodeErrorCode::TooDeep, "nested too deep");
    if (!Add(json::array())) return false;
    // Add has just appended the new array to its parent, so the parent's back() is that array. The
    // pointer stays valid while it is open, because values go only to the innermost array and the
    // parent cannot grow and move its elements until this one is popped.
    stack_.push_back(stack_.empty() ? &root_ : &stack_.back()->back());
    return true;
  }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return Fail(DecodeErrorCode::Malformed, "not a complete MessagePack value");
  }

  json& Root() { return root_; }
  DecodeErrorCode Error() const { return error_; }
  const std::string& Detail() const { return detail_; }

 private:
  // Puts a value into the innermost open array, or makes it the root when none is open. A second
  // value at the top level is an error, since a message is exactly one array.
  bool Add(json value) {
    if (stack_.empty()) {
      if (haveRoot_) return Fail(DecodeErrorCode::Malformed, "trailing value");
      root_ = std::move(value);
      haveRoot_ = true;
    } else {
      stack_.back()->push_back(std::move(value));
    }
    return true;
  }
  // Returns false so that callbacks can return the call directly. A later failure does not
  // overwrite the first code and detail.
  bool Fail(DecodeErrorCode code, const char* detail) {
    if (error_ == DecodeErrorCode::None) {
      error_ = code;
      detail_ = detail;
    }
    return false;
  }

  std::size_t inputSize_;
  json root_;
  bool haveRoot_ = false;
  // Open arrays from the outermost to the innermost. The pointers own nothing and refer into
  // root_.
  std::vector<json*> stack_;
  DecodeErrorCode error_ = DecodeErrorCode::None;
  std::string detail_;
};

// ---- decoder -------------------------------------------------------------------------

bool ReadInteger(const json& j, std::int64_t& out) {
  // Unsigned must be tested first, because is_number_integer is true for unsigned numbers too. A
  // value above INT64_MAX is refused here instead of wrapping to a negative one.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return false;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (j.is_number_integer()) {
    out = j.get<std::int64_t>();
    return true;
  }
  return false;
}

bool ReadFloat(const json& j, float& out) {
  // An integer is not accepted in place of a float, so each value keeps one type on the wire.
  if (!j.is_number_float()) return false;
  const double d = j.get<double>();
  // The range is tested on the double, since narrowing an out-of-range double is undefined. For
  // example, 1e39 is finite as a double but above FLT_MAX, about 3.4e38, and is refused.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
  out = static_cast<float>(d);
  return true;
}

bool ReadValue(const json& j, NetValue& out) {
  if (j.is_null()) {
    out = std::monostate{};
    return true;
  }
  if (j.is_boolean()) {
    out = j.get<bool>();
    return true;
  }
  // This covers signed and unsigned numbers alike. The bounds are tested in 64 bits, so 3000000000
  // is refused instead of turning negative in the cast.
  if (j.is_number_integer()) {
    std::int64_t i = 0;
    if (!ReadInteger(j, i) || i < INT32_MIN || i > INT32_MAX) return false;
    out = static_cast<std::int32_t>(i);
    return true;
  }
  if (j.is_number_float()) {
    float f = 0;
    if (!ReadFloat(j, f)) return false;
    out = f;
    return true;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (!IsValidText(s, NetProtocol::MaxTextBytes)) return false;
    out = s;
    return true;
  }
  // The only array allowed as a value is a vector of two floats. Two integers fail in ReadFloat,
  // and lists of other lengths or deeper nesting fall through to false.
  if (j.is_array() && j.size() == 2) {
    NetVector2 v;
    if (!ReadFloat(j[0], v.x) || !ReadFloat(j[1], v.y)) return false;
    out = v;
    return true;
  }
  return false;
}

bool ReadValues(const json& j, NetValues& out, std::size_t maxCount) {
  // The count is tested before reserve, so the input cannot ask for more room than the field
  // allows. On a later failure out may hold the values read so far.
  if (!j.is_array() || j.size() > maxCount) return false;
  out.clear();
  out.reserve(j.size());
  for (const json& element : j) {
    NetValue value;
    if (!ReadValue(element, value)) return false;
    out.push_back(std::move(value));
  }
  return true;
}

// Reads fields in order from the parsed array. After the first error the remaining calls do
// nothing, so a Fields method can call them one after another without testing each result.
class Decoder {
 public:
  explicit Decoder(const json& fields, std::size_t first) : fields_(fields), next_(first) {}

  bool Ok() const { return error_.empty(); }
  // Means something only while Ok() holds, since reading stops early on an error.
  bool AllConsumed() const { return next_ == fields_.size(); }
  const std::string& Error() const { return error_; }

  void Int(const char* name, std::int32_t& f, std::int32_t min, std::int32_t max) {
    std::int64_t v = 0;
    // j is null once an earlier field has failed. f is written only after the check passes, so a
    // refused number leaves it as it was.
    if (const json* j = Next(name); j && Check(name, ReadInteger(*j, v) && v >= min && v <= max)) {
      f = static_cast<std::int32_t>(v);
    }
  }
  void UInt(const char* name, std::uint32_t& f, std::uint32_t min, std::uint32_t max) {
    std::int64_t v = 0;
    // The unsigned bounds are widened to signed 64 bits for the comparison, so -1 is below a min
    // of 0 and does not wrap to a large number.
    if (const json* j = Next(name); j && Check(name, ReadInteger(*j, v) && v >= min && v <= max)) {
      f = static_cast<std::uint32_t>(v);
    }
  }
  void Byte(const char* name, std::uint8_t& f, std::uint8_t min, std::uint8_t max) {
    std::int64_t v = 0;
    // The check is made before narrowing: 300 is refused when max is 255, where a bare cast would
    // have stored 44.
    if (const json* j = Next(name); j && Check(name, ReadInteger(*j, v) && v >= min && v <= max)) {
      f = static_cast<std::uint8_t>(v);
    }
  }
  template <class E>
  void Enum(const char* name, E& f, std::uint8_t max) {
    std::uint8_t raw = 0;
    Byte(name, raw, 0, max);
    // The cast waits for Ok(), so the enum receives only a number that passed the 0 to max check.
    if (Ok()) f = static_cast<E>(raw);
  }
  void Bool(const char* name, bool& f) {
    if (const json* j = Next(name); j && Check(name, j->is_boolean())) f = j->get<bool>();
  }
  void OptionalBool(const char* name, std::optional<bool>& f) {
    if (const json* j = Next(name); j && Check(name, j->is_boolean() || j->is_null())) {
      // Nil means that no value was given, which is kept apart from an explicit false.
      f = j->is_null() ? std::nullopt : std::optional<bool>(j->get<bool>());
    }
  }
  void Name(const char* name, std::string& f, bool allowEmpty) {
    if (const json* j = Next(name);
        j && Check(name, j->is_string() && IsValidName(j->get_ref<const std::string&>(), allowEmpty))) {
      f = j->get<std::string>();
    }
  }
  void Text(const char* name, std::string& f, std::size_t maxBytes) {
    if (const json* j = Next(name);
        j && Check(name, j->is_string() && IsValidText(j->get_ref<const std::string&>(), maxBytes))) {
      f = j->get<std::string>();
    }
  }
  void Float(const char* name, float& f) {
    if (const json* j = Next(name)) Check(name, ReadFloat(*j, f));
  }
  void Vector(const char* name, NetVector2& f) {
    if (const json* j = Next(name)) {
      // The size test guards the two index reads. If y fails, x may already be stored; DecodeAs
      // then drops the whole message.
      Check(name, j->is_array() && j->size() == 2 && ReadFloat((*j)[0], f.x) && ReadFloat((*j)[1], f.y));
    }
  }
  void Values(const char* name, NetValues& f, std::size_t maxCount) {
    if (const json* j = Next(name)) Check(name, ReadValues(*j, f, maxCount));
  }
  void Ids(const char* name, std::vector<std::int32_t>& f, std::size_t minCount, std::size_t maxCount, std::int32_t min,
           std::int32_t max) {
    const json* j = Next(name);
    // The element count is limited before anything is copied.
    if (!j || !Check(name, j->is_array() && j->size() >= minCount && j->size() <= maxCount)) return;
    f.clear();
    for (const json& element : *j) {
      std::int64_t v = 0;
      if (!Check(name, ReadInteger(element, v) && v >= INT32_MIN && v <= INT32_MAX)) return;
      f.push_back(static_cast<std::int32_t>(v));
    }
    // The loop above only makes the ids fit 32 bits; this applies the same range and duplicate
    // rule that the encoder uses.
    Check(name, AreValidIds(f, minCount, maxCount, min, max));
  }
  void Streams(const char* name, std::vector<StreamEntry>& f) {
    const json* j = Next(name);
    if (!j || !Check(name, j->is_array() && j->size() <= NetProtocol::MaxStreamViews)) return;
    f.clear();
    for (const json& element : *j) {
      StreamEntry entry;
      std::int64_t id = 0;
      // The order matters: element[0] and element[1] are read only once the element is known to be
      // a pair.
      if (!Check(name, element.is_array() && element.size() == 2 && ReadInteger(element[0], id) && id >= 1 &&
                           id <= NetProtocol::MaxViewId &&
                           ReadValues(element[1], entry.values, NetProtocol::MaxStreamValues))) {
        return;
      }
      entry.viewId = static_cast<std::int32_t>(id);
      f.push_back(std::move(entry));
    }
  }

 private:
  // Hands out the next element and moves past it, or records a missing field when the array has
  // run out. It returns null after any error, which is what makes the later reads do nothing.
  const json* Next(const char* name) {
    if (!Ok()) return nullptr;
    if (next_ >= fields_.size()) {
      error_ = std::string("missing field ") + name;
      return nullptr;
    }
    return &fields_[next_++];
  }
  // Returns ok unchanged, so a caller can test and store in one condition.
  bool Check(const char* name, bool ok) {
    if (!ok && Ok()) error_ = std::string("bad field ") + name;
    return ok;
  }

  const json& fields_;
  // Index of the next unread element. It starts at 2 in DecodeAs, past the version and the kind.
  std::size_t next_;
  std::string error_;
};

template <class M>
DecodeResult DecodeAs(const json& root) {
  M message;
  Decoder decoder(root, 2);
  message.Fields(decoder);
  DecodeResult result;
  if (!decoder.Ok()) {
    result.error = DecodeErrorCode::BadField;
    result.detail = std::string(MessageKindName(M::Kind)) + ": " + decoder.Error();
  } else if (!decoder.AllConsumed()) {
    // Surplus elements are an error too. A stream has one field, so an array of four leaves next_
    // at 3 while the size is 4.
    result.error = DecodeErrorCode::BadField;
    result.detail = std::string(MessageKindName(M::Kind)) + ": extra fields";
  } else {
    // The message is set on this path alone, so a failed result does not carry a half-read one.
    result.message = std::move(message);
  }
  return result;
}

// Finds the alternative of NetMessage whose Kind is `kind` and decodes it.
template <std::size_t I = 0>
bool IsKnownKind(MessageKind kind) {
  // The recursion is unrolled at compile time, one step per alternative; reaching the end of the
  // variant means that no Kind matched.
  if constexpr (I == std::variant_size_v<NetMessage>) {
    return false;
  } else {
    return std::variant_alternative_t<I, NetMessage>::Kind == kind || IsKnownKind<I + 1>(kind);
  }
}

template <std::size_t I = 0>
DecodeResult DecodeKind(MessageKind kind, const json& root) {
  // Ends the recursion and gives the function a result for every index. Decode calls IsKnownKind
  // first, so it reports unknown kinds itself.
  if constexpr (I == std::variant_size_v<NetMessage>) {
    DecodeResult result;
    result.error = DecodeErrorCode::UnknownKind;
    result.detail = "kind " + std::to_string(static_cast<int>(kind));
    return result;
  } else {
    using M = std::variant_alternative_t<I, NetMessage>;
    if (M::Kind == kind) return DecodeAs<M>(root);
    return DecodeKind<I + 1>(kind, root);
  }
}

DecodeResult Failure(DecodeErrorCode code, std::string detail) {
  DecodeResult result;
  result.error = code;
  result.detail = std::move(detail);
  return result;
}

}  // namespace

const char* DecodeErrorName(DecodeErrorCode code) {
  switch (code) {
    case DecodeErrorCode::None:
      return "none";
    case DecodeErrorCode::TooLarge:
      return "too large";
    case DecodeErrorCode::Malformed:
      return "malformed";
    case DecodeErrorCode::TooDeep:
      return "nested too deep";
    case DecodeErrorCode::WrongVersion:
      return "wrong protocol version";
    case DecodeErrorCode::UnknownKind:
      return "unknown kind";
    case DecodeErrorCode::WrongDirection:
      return "wrong direction";
    case DecodeErrorCode::BadField:
      return "bad field";
  }
  // Reached for a number cast to the enum that matches none of its names.
  return "unknown";
}

MessageKind KindOf(const NetMessage& message) {
  return std::visit([](const auto& m) { return std::decay_t<decltype(m)>::Kind; }, message);
}

const char* MessageKindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Hello:
      return "Hello";
    case MessageKind::JoinLobby:
      return "JoinLobby";
    case MessageKind::JoinRandomRoom:
      return "JoinRandomRoom";
    case MessageKind::CreateRoom:
      return "CreateRoom";
    case MessageKind::LeaveRoom:
      return "LeaveRoom";
    case MessageKind::SetRoomFlags:
      return "SetRoomFlags";
    case MessageKind::Rpc:
      return "Rpc";
    case MessageKind::RaiseEvent:
      return "RaiseEvent";
    case MessageKind::Instantiate:
      return "Instantiate";
    case MessageKind::Destroy:
      return "Destroy";
    case MessageKind::LoadLevel:
      return "LoadLevel";
    case MessageKind::Stream:
      return "Stream";
    case MessageKind::SetTimeout:
      return "SetTimeout";
    case MessageKind::Welcome:
      return "Welcome";
    case MessageKind::JoinedLobby:
      return "JoinedLobby";
    case MessageKind::OperationFailed:
      return "OperationFailed";
    case MessageKind::JoinedRoom:
      return "JoinedRoom";
    case MessageKind::PlayerEntered:
      return "PlayerEntered";
    case MessageKind::PlayerLeft:
      return "PlayerLeft";
    case MessageKind::LeftRoom:
      return "LeftRoom";
    case MessageKind::AppStats:
      return "AppStats";
    case MessageKind::RelayRoomFlags:
      return "RelayRoomFlags";
    case MessageKind::RelayRpc:
      return "RelayRpc";
    case MessageKind::RelayEvent:
      return "RelayEvent";
    case MessageKind::RelayInstantiate:
      return "RelayInstantiate";
    case MessageKind::RelayDestroy:
      return "RelayDestroy";
    case MessageKind::RelayLoadLevel:
      return "RelayLoadLevel";
    case MessageKind::RelayStream:
      return "RelayStream";
  }
  return "unknown";
}

// An empty vector signals failure; a success holds at least the array header, version and kind, so
// the two cannot be confused. The error pointer may be null, and it is written only on failure.
std::vector<std::uint8_t> MessageCodec::Encode(const NetMessage& message, std::string* error) {
  json out = json::array({NetProtocol::Version, static_cast<std::uint8_t>(KindOf(message))});
  Encoder encoder(out);
  // The const_cast is needed because Fields hands out non-const references for the decoder's sake.
  // Encoder only reads through them, so the caller's message is not changed.
  std::visit([&](const auto& m) { const_cast<std::decay_t<decltype(m)>&>(m).Fields(encoder); }, message);
  if (!encoder.Error().empty()) {
    if (error) *error = std::string(MessageKindName(KindOf(message))) + ": " + encoder.Error();
    return {};
  }
  std::vector<std::uint8_t> bytes = json::to_msgpack(out);
  // Stream kinds have a cap of their own. The size is known only after serializing, so this check
  // comes last.
  const std::size_t cap =
      IsStreamKind(KindOf(message)) ? NetProtocol::MaxStreamMessageBytes : NetProtocol::MaxMessageBytes;
  if (bytes.size() > cap) {
    if (error) *error = std::string(MessageKindName(KindOf(message))) + ": message too large";
    return {};
  }
  return bytes;
}

DecodeResult MessageCodec::Decode(const std::uint8_t* data, std::size_t size, NetDirection from) {
  // Needs only the length, so an oversized input is turned away before any byte is read.
  if (size > NetProtocol::MaxMessageBytes) return Failure(DecodeErrorCode::TooLarge, std::to_string(size) + " bytes");
  if (size == 0 || data == nullptr) return Failure(DecodeErrorCode::Malformed, "empty");
  // One pass over the bytes first: what no message could be is refused before any value
  // is built from it, so a refused message costs little more than reading it.
  std::string shapeDetail;
  if (const DecodeErrorCode shape = CheckMessageShape(data, size, &shapeDetail); shape != DecodeErrorCode::None) {
    return Failure(shape, shapeDetail);
  }

  BoundedReader reader(size);
  // The first true makes the parser demand the end of input after one value, so trailing bytes are
  // an error. The second concerns comments in JSON text and has no effect on MessagePack.
  const bool parsed = json::sax_parse(data, data + size, &reader, json::input_format_t::msgpack, true, true);
  // The reader's own code is preferred, and Malformed stands in when the parse failed without one
  // being recorded.
  if (!parsed || reader.Error() != DecodeErrorCode::None) {
    return Failure(reader.Error() == DecodeErrorCode::None ? DecodeErrorCode::Malformed : reader.Error(),
                   reader.Detail());
  }
  const json& root = reader.Root();
  // Guarantees that root[0] and root[1] exist for the header reads below.
  if (!root.is_array() || root.size() < 2) return Failure(DecodeErrorCode::Malformed, "not a message array");

  std::int64_t version = 0;
  if (!ReadInteger(root[0], version)) return Failure(DecodeErrorCode::Malformed, "no version");
  // The version is tested before the kind, because kind numbers and fields have a known meaning
  // only within this version.
  if (version != NetProtocol::Version) {
    return Failure(DecodeErrorCode::WrongVersion, "version " + std::to_string(version));
  }
  std::int64_t rawKind = 0;
  if (!ReadInteger(root[1], rawKind) || rawKind < 0 || rawKind > 255) {
    return Failure(DecodeErrorCode::UnknownKind, "no kind");
  }
  const auto kind = static_cast<MessageKind>(rawKind);
  if (!IsKnownKind(kind)) return Failure(DecodeErrorCode::UnknownKind, "kind " + std::to_string(rawKind));
  // Each kind is accepted from one side only: IsClientKind must be true for a message from a
  // client and false for one from the server.
  if (IsClientKind(kind) != (from == NetDirection::FromClient)) {
    return Failure(DecodeErrorCode::WrongDirection, MessageKindName(kind));
  }
  // The stream cap has to wait until here, since the kind is known only after the header has been
  // read.
  if (IsStreamKind(kind) && size > NetProtocol::MaxStreamMessageBytes) {
    return Failure(DecodeErrorCode::TooLarge, std::to_string(size) + " bytes of stream");
  }
  return DecodeKind(kind, root);
}

namespace {

// Up to 15 elements fit in the header byte itself, so 4 gives 0x94. Larger counts take 0xDC and
// two bytes, high byte first: 16 gives DC 00 10. The count must fit in 16 bits.
void PutArrayHeader(std::vector<std::uint8_t>& out, std::size_t count) {
  if (count <= 15) {
    out.push_back(static_cast<std::uint8_t>(0x90 | count));
  } else {
    out.push_back(0xDC);
    out.push_back(static_cast<std::uint8_t>(count >> 8));
    out.push_back(static_cast<std::uint8_t>(count));
  }
}

// Uses the shortest MessagePack form, high byte first: 7 is the single byte 07, 200 is CC C8 and
// 1001 is CD 03 E9.
void PutPositive(std::vector<std::uint8_t>& out, std::uint32_t v) {
  if (v < 0x80) {
    out.push_back(static_cast<std::uint8_t>(v));
  } else if (v <= 0xFF) {
    out.push_back(0xCC);
    out.push_back(static_cast<std::uint8_t>(v));
  } else if (v <= 0xFFFF) {
    out.push_back(0xCD);
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
  } else {
    out.push_back(0xCE);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
}

// Lists the client kinds that can be forwarded with just a sender added. For others the empty
// result makes StampRelay give up.
std::optional<MessageKind> RelayKindOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Rpc:
      return MessageKind::RelayRpc;
    case MessageKind::RaiseEvent:
      return MessageKind::RelayEvent;
    case MessageKind::Instantiate:
      return MessageKind::RelayInstantiate;
    case MessageKind::Destroy:
      return MessageKind::RelayDestroy;
    case MessageKind::LoadLevel:
      return MessageKind::RelayLoadLevel;
    case MessageKind::Stream:
      return MessageKind::RelayStream;
    default:
      return std::nullopt;
  }
}

// The header of a message: [version, kind, ...]; the reader is left at the first field.
bool ReadMessageHead(MsgPackReader& reader, std::uint32_t& count, MessageKind& kind) {
  std::int64_t version = 0, rawKind = 0;
  // Each read moves the reader on, so the order of the conditions is the order of the bytes. The
  // count includes the version and the kind. Whether the kind is a known one is left to the
  // caller.
  if (!reader.ReadArray(count) || count < 2 || !reader.ReadInt(version) || version != NetProtocol::Version ||
      !reader.ReadInt(rawKind) || rawKind < 0 || rawKind > 255) {
    return false;
  }
  kind = static_cast<MessageKind>(rawKind);
  return true;
}

// One value of a call, event or stream, checked as ReadValue checks it.
bool ScanValue(MsgPackReader& reader) {
  // Tries the types in turn, relying on a read that does not match to leave the reader in place
  // for the next. Once a type matches, its own bounds decide the result.
  if (reader.ReadNil()) return true;
  bool b = false;
  if (reader.ReadBool(b)) return true;
  std::int64_t i = 0;
  if (reader.ReadInt(i)) return i >= INT32_MIN && i <= INT32_MAX;
  double d = 0;
  // The same limit as in ReadFloat; if the two differed, the scan and the decoder would disagree
  // about a stream.
  const auto finiteFloat = [](double v) { return std::isfinite(v) && std::fabs(v) <= static_cast<double>(FLT_MAX); };
  if (reader.ReadFloat(d)) return finiteFloat(d);
  std::string_view text;
  if (reader.ReadString(text)) {
    return text.size() <= NetProtocol::MaxTextBytes && IsValidUtf8(text);
  }
  std::uint32_t count = 0;
  if (reader.ReadArray(count) && count == 2) {
    double x = 0, y = 0;
    return reader.ReadFloat(x) && finiteFloat(x) && reader.ReadFloat(y) && finiteFloat(y);
  }
  return false;
}

}  // namespace

// Puts the sender in front of a message's fields without decoding them. The fields are copied
// unchecked, so the bytes must already have been accepted by Decode.
std::vector<std::uint8_t> MessageCodec::StampRelay(const std::uint8_t* data, std::size_t size, std::int32_t sender) {
  MsgPackReader reader(data, size);
  std::uint32_t count = 0;
  MessageKind kind{};
  if (!ReadMessageHead(reader, count, kind) || sender < 1) return {};
  const std::optional<MessageKind> relay = RelayKindOf(kind);
  if (!relay) return {};
  std::vector<std::uint8_t> out;
  // Room for the growth: up to five bytes for the sender, two more when the array header passes 15
  // elements, and one if the relay kind needs a longer form.
  out.reserve(size + 8);
  // One more element for the sender: a stream of three elements with header 0x93 becomes a relay
  // of four with 0x94.
  PutArrayHeader(out, count + 1);
  PutPositive(out, static_cast<std::uint32_t>(NetProtocol::Version));
  PutPositive(out, static_cast<std::uint32_t>(*relay));
  PutPositive(out, static_cast<std::uint32_t>(sender));
  // The reader stands just after the kind, so this copies every field byte as it arrived.
  out.insert(out.end(), reader.Here(), data + size);
  const std::size_t cap = IsStreamKind(*relay) ? NetProtocol::MaxStreamMessageBytes : NetProtocol::MaxMessageBytes;
  // A message just under the cap can pass it once stamped; the empty result tells the caller that
  // there is no relay.
  if (out.size() > cap) return {};
  return out;
}

// Checks a stream in one pass and notes where each entry lies, building no values. After a false
// result entries may still hold those scanned before the failure, so the return value must be
// tested first.
bool MessageCodec::ScanStream(const std::uint8_t* data, std::size_t size, std::vector<StreamEntrySpan>& entries) {
  entries.clear();
  if (data == nullptr || size == 0 || size > NetProtocol::MaxStreamMessageBytes) return false;
  MsgPackReader reader(data, size);
  std::uint32_t count = 0, entryCount = 0;
  MessageKind kind{};
  // The three elements are the version, the kind and the list of entries.
  if (!ReadMessageHead(reader, count, kind) || kind != MessageKind::Stream || count != 3) return false;
  if (!reader.ReadArray(entryCount) || entryCount > NetProtocol::MaxStreamViews) return false;
  for (std::uint32_t e = 0; e < entryCount; ++e) {
    StreamEntrySpan span;
    // Taken before the pair's header is read, so the span covers the whole [viewId, values]
    // element and can be copied as it is. A pair that starts at offset 20 and ends at 31 gets size
    // 11.
    span.offset = reader.Offset();
    std::uint32_t pair = 0, values = 0;
    std::int64_t viewId = 0;
    if (!reader.ReadArray(pair) || pair != 2 || !reader.ReadInt(viewId) || viewId < 1 ||
        viewId > NetProtocol::MaxViewId || !reader.ReadArray(values) || values > NetProtocol::MaxStreamValues) {
      return false;
    }
    for (std::uint32_t v = 0; v < values; ++v) {
      if (!ScanValue(reader)) return false;
    }
    span.viewId = static_cast<std::int32_t>(viewId);
    span.size = reader.Offset() - span.offset;
    entries.push_back(span);
  }
  // Bytes left after the last entry make the stream invalid, just as they do in Decode.
  return reader.AtEnd();
}

// Builds a stream relay from chosen entries. The spans are offsets, so data must be the same
// buffer that ScanStream read, still unchanged. Their contents are not checked again.
bool MessageCodec::StreamRelayOf(const std::uint8_t* data, std::span<const StreamEntrySpan> entries,
                                 std::int32_t sender, std::vector<std::uint8_t>& out) {
  out.clear();
  // Four elements: version, kind, sender and the list of entries, whose own header follows below.
  PutArrayHeader(out, 4);
  PutPositive(out, static_cast<std::uint32_t>(NetProtocol::Version));
  PutPositive(out, static_cast<std::uint32_t>(MessageKind::RelayStream));
  PutPositive(out, static_cast<std::uint32_t>(sender));
  PutArrayHeader(out, entries.size());
  for (const StreamEntrySpan& entry : entries)
    out.insert(out.end(), data + entry.offset, data + entry.offset + entry.size);
  // On false the oversized bytes are still in out, so the caller must test the result before
  // sending them.
  return out.size() <= NetProtocol::MaxStreamMessageBytes;
}

}  // namespace engine
