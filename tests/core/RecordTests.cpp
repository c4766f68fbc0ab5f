/*
 * Tests the writing of records to JSON and the filling of existing records from it. A record lists
 * its fields in one Fields template, which hands each key and member to a visitor, and the engine
 * functions use that list in both directions. The tests cover a full round trip, the exact text,
 * populating over values already present, error paths, integer and float limits, and dates.
 * Populating merges into the target, so the starting state of a record matters in each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ScopedTimeZone.h"
#include "platform/core/Record.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::RecordError;
using engine::TimeSpan;
using Json = nlohmann::ordered_json;

// Enums travel as numbers, and their range is that of the underlying type: 255 is accepted for a
// Tier although no enumerator has it, while 256 is refused.
enum class Tier : uint8_t { Bronze = 1, Silver = 2, Gold = 3 };
enum Mode { ModeOff = 0, ModeOn = 7 };

struct Nested {
  int points = 0;
  std::string name;
  // The order of the calls here is the order of the keys in the written text, and the strings are
  // the keys looked up on reading. Renaming or reordering them changes the format.
  template <class V>
  void Fields(V& v) {
    v("points", points);
    v("name", name);
  }
  bool operator==(const Nested&) const = default;
};

struct Other {
  double weight = 0;
  std::vector<std::string> tags;
  template <class V>
  void Fields(V& v) {
    v("weight", weight);
    v("tags", tags);
  }
  bool operator==(const Other&) const = default;
};

/// A value type that is not a record, written as [x, y] through its own JsonField.
struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

}  // namespace

// The specialization has to stand in a namespace that encloses engine, so the unnamed namespace is
// closed before it and reopened after it. It must also come before the first use of Point as a
// field, or the general template would be instantiated instead.
template <>
struct engine::JsonField<Point> {
  static void Write(nlohmann::ordered_json& j, const Point& p) { j = {p.x, p.y}; }
  static void Read(const nlohmann::ordered_json& j, Point& p, const std::string& path) {
    // The size is checked before j[0] and j[1] are touched. Passing the extended path down lets a
    // bad element be reported by its index.
    if (!j.is_array() || j.size() != 2) throw RecordError(path, "expected [x, y]");
    JsonField<int>::Read(j[0], p.x, path + "[0]");
    JsonField<int>::Read(j[1], p.y, path + "[1]");
  }
};

namespace {

/// One field of every kind the records support.
struct Everything {
  bool flag = false;
  int8_t tiny = 0;
  uint8_t byte = 0;
  int16_t shortNumber = 0;
  uint16_t unsignedShort = 0;
  int32_t points = 0;
  uint32_t count = 0;
  int64_t big = 0;
  uint64_t huge = 0;
  Tier tier = Tier::Bronze;
  Mode mode = ModeOff;
  float ratio = 0;
  double precise = 0;
  std::string name;
  std::vector<int> heroes;
  std::list<std::string> names;
  std::deque<double> samples;
  std::vector<bool> switches;
  std::vector<Nested> nestedList;
  std::vector<Point> path;
  std::map<int, int> matchData;
  std::map<std::string, Nested> byName;
  // The iteration order of this map is unspecified, so the test of the exact text leaves its
  // content out and the round trip compares it as a map.
  std::unordered_map<Tier, int> perTier;
  std::map<int64_t, std::string> bigKeys;
  std::optional<int> maybe;
  std::optional<Nested> maybeNested;
  Nested inner;
  std::shared_ptr<Other> ref;
  std::unique_ptr<Other> owned;
  DateTime when;
  TimeSpan cooldown;
  Point spot;

  template <class V>
  void Fields(V& v) {
    v("flag", flag);
    v("tiny", tiny);
    v("byte", byte);
    v("shortNumber", shortNumber);
    v("unsignedShort", unsignedShort);
    v("points", points);
    v("count", count);
    v("big", big);
    v("huge", huge);
    v("tier", tier);
    v("mode", mode);
    v("ratio", ratio);
    v("precise", precise);
    v("name", name);
    v("heroes", heroes);
    v("names", names);
    v("samples", samples);
    v("switches", switches);
    v("nestedList", nestedList);
    v("path", path);
    v("matchData", matchData);
    v("byName", byName);
    v("perTier", perTier);
    v("bigKeys", bigKeys);
    v("maybe", maybe);
    v("maybeNested", maybeNested);
    v("inner", inner);
    v("ref", ref);
    v("owned", owned);
    v("when", when);
    v("cooldown", cooldown);
    v("spot", spot);
  }
};

// Gives each field a value that differs from its default, so a field lost in writing or reading
// shows up against a fresh Everything. Integers sit at the ends of their ranges where sign or
// width mistakes would show.
Everything FilledEverything() {
  Everything e;
  e.flag = true;
  e.tiny = -128;
  e.byte = 255;
  e.shortNumber = -32768;
  e.unsignedShort = 65535;
  e.points = -123456;
  e.count = 4'000'000'000u;
  e.big = std::numeric_limits<int64_t>::min();
  e.huge = std::numeric_limits<uint64_t>::max();
  e.tier = Tier::Gold;
  e.mode = ModeOn;
  e.ratio = 0.1f;
  e.precise = -1.0 / 3;
  // The quotes need escaping in JSON, and the accented letter takes more than one byte in UTF-8.
  e.name = "Stick \"Figure\" \u00e9";
  e.heroes = {3, 1, 4};
  e.names = {"a", "b"};
  e.samples = {0.5, -2};
  e.switches = {true, false, true};
  e.nestedList = {{1, "one"}, {2, "two"}};
  e.path = {{1, 2}, {-3, 4}};
  e.matchData = {{1, 2}, {-5, 10}};
  e.byName = {{"x", {7, "seven"}}};
  e.perTier = {{Tier::Silver, 20}, {Tier::Gold, 30}};
  e.bigKeys = {{std::numeric_limits<int64_t>::max(), "max"}};
  // Zero, not empty: an optional that holds a default-looking value must come back as present.
  e.maybe = 0;
  e.maybeNested = Nested{9, "nine"};
  e.inner = {42, "inner"};
  e.ref = std::make_shared<Other>(Other{2.5, {"heavy"}});
  e.owned = std::make_unique<Other>(Other{-1, {}});
  // A tick is 100 ns, so 250 ms is 2,500,000 ticks and three more give the fraction .2500003,
  // which uses all seven digits.
  e.when = DateTime(2024, 6, 1, 12, 30, 15, 250, DateTimeKind::Utc).AddTicks(3);
  // 26.5 hours back is one day, two hours and thirty minutes, written as -1.02:30:00.
  e.cooldown = TimeSpan::FromHours(-26.5);
  e.spot = {5, 6};
  return e;
}

TEST(Record, EveryKindOfFieldRoundTripsThroughText) {
  const Everything original = FilledEverything();
  // The copy must start empty because lists append: filling a record that already held heroes {3,
  // 1, 4} would leave six elements.
  Everything copy;
  engine::PopulateFromJson(copy, Json::parse(engine::ToJsonText(original)));

  EXPECT_EQ(copy.flag, original.flag);
  EXPECT_EQ(copy.tiny, original.tiny);
  EXPECT_EQ(copy.byte, original.byte);
  EXPECT_EQ(copy.shortNumber, original.shortNumber);
  EXPECT_EQ(copy.unsignedShort, original.unsignedShort);
  EXPECT_EQ(copy.points, original.points);
  EXPECT_EQ(copy.count, original.count);
  EXPECT_EQ(copy.big, original.big);
  EXPECT_EQ(copy.huge, original.huge);
  EXPECT_EQ(copy.tier, original.tier);
  EXPECT_EQ(copy.mode, original.mode);
  EXPECT_EQ(copy.ratio, original.ratio);
  EXPECT_EQ(copy.precise, original.precise);
  EXPECT_EQ(copy.name, original.name);
  EXPECT_EQ(copy.heroes, original.heroes);
  EXPECT_EQ(copy.names, original.names);
  EXPECT_EQ(copy.samples, original.samples);
  EXPECT_EQ(copy.switches, original.switches);
  EXPECT_EQ(copy.nestedList, original.nestedList);
  EXPECT_EQ(copy.path, original.path);
  EXPECT_EQ(copy.matchData, original.matchData);
  EXPECT_EQ(copy.byName, original.byName);
  EXPECT_EQ(copy.perTier, original.perTier);
  EXPECT_EQ(copy.bigKeys, original.bigKeys);
  EXPECT_EQ(copy.maybe, original.maybe);
  EXPECT_EQ(copy.maybeNested, original.maybeNested);
  EXPECT_EQ(copy.inner, original.inner);
  // A missing object stops the test here, before the dereference on the next line.
  ASSERT_TRUE(copy.ref);
  EXPECT_EQ(*copy.ref, *original.ref);
  ASSERT_TRUE(copy.owned);
  EXPECT_EQ(*copy.owned, *original.owned);
  // Ticks and kind are compared separately, so a date that returns with the right clock reading
  // but the wrong kind still fails.
  EXPECT_EQ(copy.when.Ticks(), original.when.Ticks());
  EXPECT_EQ(copy.when.Kind(), original.when.Kind());
  EXPECT_EQ(copy.cooldown, original.cooldown);
  EXPECT_EQ(copy.spot, original.spot);
}

TEST(Record, TextKeepsDeclarationOrderAndJsonTypes) {
  const Everything e = FilledEverything();
  const Json j = engine::ToJson(e);
  std::vector<std::string> keys;
  // ordered_json keeps insertion order, so the keys come out in the order in which Fields visited
  // them. With the plain json type they would be sorted.
  for (const auto& item : j.items()) keys.push_back(item.key());
  const std::vector<std::string> declared = {
      "flag",    "tiny",        "byte",       "shortNumber", "unsignedShort", "points", "count",    "big",
      "huge",    "tier",        "mode",       "ratio",       "precise",       "name",   "heroes",   "names",
      "samples", "switches",    "nestedList", "path",        "matchData",     "byName", "perTier",  "bigKeys",
      "maybe",   "maybeNested", "inner",      "ref",         "owned",         "when",   "cooldown", "spot"};
  EXPECT_EQ(keys, declared);

  EXPECT_EQ(j["flag"].dump(), "true");
  EXPECT_EQ(j["big"].dump(), "-9223372036854775808");
  // This number is beyond what a double holds exactly, so the digits survive only if the value
  // stays an integer all the way.
  EXPECT_EQ(j["huge"].dump(), "18446744073709551615");
  EXPECT_EQ(j["tier"].dump(), "3");
  EXPECT_EQ(j["mode"].dump(), "7");
  EXPECT_TRUE(j["ratio"].is_number_float());
  // A whole-valued double keeps its decimal point, so -2 is written as -2.0 and remains a float in
  // the text.
  EXPECT_EQ(j["samples"].dump(), "[0.5,-2.0]");
  EXPECT_EQ(j["switches"].dump(), "[true,false,true]");
  // JSON keys are strings, so integer keys are quoted. The map sorts them as numbers, which puts
  // -5 before 1 although 1 was listed first.
  EXPECT_EQ(j["matchData"].dump(), R"({"-5":10,"1":2})");
  EXPECT_EQ(j["bigKeys"].dump(), R"({"9223372036854775807":"max"})");
  EXPECT_EQ(j["inner"].dump(), R"({"points":42,"name":"inner"})");
  EXPECT_EQ(j["when"].dump(), R"("2024-06-01T12:30:15.2500003Z")");
  EXPECT_EQ(j["cooldown"].dump(), R"("-1.02:30:00")");
  EXPECT_EQ(j["spot"].dump(), "[5,6]");
  EXPECT_TRUE(engine::ToJson(Everything{})["ref"].is_null());
  EXPECT_TRUE(engine::ToJson(Everything{})["maybe"].is_null());
}

/// The profile of a player, as a saved record: every field kind that populates in place.
struct Profile {
  int points = 0;
  std::vector<int> heroes;
  std::map<int, int> matchData;
  Nested inner;
  std::shared_ptr<Other> ref;
  std::optional<int> bonus;
  DateTime lastLogin;

  template <class V>
  void Fields(V& v) {
    v("points", points);
    v("heroes", heroes);
    v("matchData", matchData);
    v("inner", inner);
    v("ref", ref);
    v("bonus", bonus);
    v("lastLogin", lastLogin);
  }
};

// Gives each test its own profile with no field empty, so that keeping, replacing, appending and
// clearing can be told apart.
class PopulateProfile : public testing::Test {
 protected:
  PopulateProfile() {
    profile.points = 10;
    profile.heroes = {1, 2};
    profile.matchData = {{1, 100}, {2, 200}};
    profile.inner = {5, "kept"};
    profile.ref = std::make_shared<Other>(Other{1.5, {"old"}});
    profile.bonus = 3;
    profile.lastLogin = DateTime(2020, 1, 1, DateTimeKind::Utc);
  }
  void Populate(const char* text) { engine::PopulateFromJson(profile, Json::parse(text)); }

  Profile profile;
};

TEST_F(PopulateProfile, ListsAppendTheTextsElements) {
  Populate(R"({"heroes": [3, 4, 5]})");
  EXPECT_EQ(profile.heroes, (std::vector<int>{1, 2, 3, 4, 5}));
}

// Keys absent from the text keep their values at each depth: inner gets 6 points but keeps its
// name, and matchData replaces key 2, adds 3 and keeps 1. The object behind ref is filled where it
// is, so other holders of the pointer see the change, and its tags append like any list.
TEST_F(PopulateProfile, NestedRecordsAndDictionariesFillInPlace) {
  const Other* pointee = profile.ref.get();
  Populate(R"({"inner": {"points": 6}, "matchData": {"2": 222, "3": 300}, "ref": {"tags": ["new"]}})");
  EXPECT_EQ(profile.inner, (Nested{6, "kept"}));
  EXPECT_EQ(profile.matchData, (std::map<int, int>{{1, 100}, {2, 222}, {3, 300}}));
  EXPECT_EQ(profile.ref.get(), pointee);
  EXPECT_EQ(*profile.ref, (Other{1.5, {"old", "new"}}));
}

// Null means two things. For a plain field, a date or a dictionary value it changes nothing, and a
// null under the new key 9 adds no entry. For an optional or a pointer it clears the field.
// Unknown keys are skipped, whatever they contain.
TEST_F(PopulateProfile, MissingUnknownAndNullKeys) {
  Populate(R"({"unknown": {"deep": [1]}, "points": null, "inner": {"name": null, "extra": 1},
               "matchData": {"1": null, "9": null}, "bonus": null, "lastLogin": null})");
  EXPECT_EQ(profile.points, 10);
  EXPECT_EQ(profile.heroes, (std::vector<int>{1, 2}));
  EXPECT_EQ(profile.inner, (Nested{5, "kept"}));
  EXPECT_EQ(profile.matchData, (std::map<int, int>{{1, 100}, {2, 200}}));
  EXPECT_FALSE(profile.bonus.has_value());
  EXPECT_EQ(profile.lastLogin, DateTime(2020, 1, 1));
  // The first text had no ref key, so the pointer must still be set. Only the explicit null that
  // follows clears it.
  ASSERT_TRUE(profile.ref);
  Populate(R"({"ref": null})");
  EXPECT_EQ(profile.ref, nullptr);
}

// Populating an empty pointer or optional first makes a default value, then fills it: weight
// becomes 4 and tags stays empty.
TEST_F(PopulateProfile, EmptyReferencesAreCreatedAndFilled) {
  profile.ref.reset();
  profile.bonus.reset();
  Populate(R"({"ref": {"weight": 4}, "bonus": 8})");
  ASSERT_TRUE(profile.ref);
  EXPECT_EQ(*profile.ref, (Other{4, {}}));
  EXPECT_EQ(profile.bonus, 8);
}

void ExpectSameProfile(const Profile& a, const Profile& b) {
  EXPECT_EQ(a.points, b.points);
  EXPECT_EQ(a.heroes, b.heroes);
  EXPECT_EQ(a.matchData, b.matchData);
  EXPECT_EQ(a.inner, b.inner);
  // Both pointers must be null or both set, which makes the dereference of b.ref below valid. A
  // failed ASSERT returns from this helper alone, not from the calling test.
  ASSERT_EQ(a.ref == nullptr, b.ref == nullptr);
  if (a.ref) {
    EXPECT_EQ(*a.ref, *b.ref);
  }
  EXPECT_EQ(a.bonus, b.bonus);
  EXPECT_EQ(a.lastLogin, b.lastLogin);
}

struct DamageCase {
  const char* pointer;  // where the good text gets a bad value
  const char* badValue;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.message; }

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in a second Test base.
class DamagedText : public PopulateProfile, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedText, NamesThePathAndTryLeavesTheRecordAlone) {
  const DamageCase& c = GetParam();
  // Every field changes validly, so a half-applied populate would show.
  Json text = Json::parse(R"({"points": 11, "heroes": [7], "matchData": {"1": 1, "5": 5},
      "inner": {"points": 1, "name": "changed"}, "ref": {"weight": 9, "tags": ["t"]}, "bonus": 4,
      "lastLogin": "2030-01-01T00:00:00Z"})");
  // Indexing by pointer replaces an existing value or creates a missing key, which is how
  // /matchData/x and /matchData/2 get into a text that has only keys 1 and 5.
  text[Json::json_pointer(c.pointer)] = Json::parse(c.badValue);

  // Copying a Profile copies the shared_ptr, so both would point at one Other and a change made
  // through ref would go unseen. The next line gives the copy its own object.
  Profile before = profile;
  before.ref = std::make_shared<Other>(*profile.ref);  // a deep copy to compare with
  std::string error;
  EXPECT_FALSE(engine::TryPopulateFromJson(profile, text, &error));
  EXPECT_EQ(error, c.message);
  ExpectSameProfile(profile, before);

  // The throwing form runs after the comparison, since the state it leaves the profile in is not
  // checked here, just its message.
  try {
    engine::PopulateFromJson(profile, text);
    FAIL() << "no RecordError";
  } catch (const RecordError& e) {
    EXPECT_EQ(std::string(e.what()), c.message);
  }
}

// Paths join keys with dots and list positions with brackets, as in ref.tags[1]. Null inside a
// list is an error, unlike a null field, because there is no old element to keep. The integer
// 2147483648 is one above the int maximum, and 1.5 is refused instead of rounded. A dictionary key
// that is not a number and one too large for int have separate messages.
INSTANTIATE_TEST_SUITE_P(
    Record, DamagedText,
    testing::Values(DamageCase{"/points", R"("5")", "points: expected an integer"},
                    DamageCase{"/points", "2147483648", "points: integer 2147483648 is out of range"},
                    DamageCase{"/heroes", R"({"0": 1})", "heroes: expected an array"},
                    DamageCase{"/heroes", R"(["x"])", "heroes[0]: expected an integer"},
                    DamageCase{"/heroes", "[1, null]", "heroes[1]: expected an integer"},
                    DamageCase{"/matchData", "[]", "matchData: expected an object"},
                    DamageCase{"/matchData/x", "1", R"(matchData.x: key "x" is not an integer)"},
                    DamageCase{"/matchData/99999999999", "1",
                               R"(matchData.99999999999: key "99999999999" is out of range)"},
                    DamageCase{"/matchData/2", "true", "matchData.2: expected an integer"},
                    DamageCase{"/inner", "5", "inner: expected an object"},
                    DamageCase{"/inner/points", "1.5", "inner.points: expected an integer"},
                    DamageCase{"/inner/name", "5", "inner.name: expected a string"},
                    DamageCase{"/ref/weight", R"("heavy")", "ref.weight: expected a number"},
                    DamageCase{"/ref/tags", R"(["a", 1])", "ref.tags[1]: expected a string"},
                    DamageCase{"/bonus", "false", "bonus: expected an integer"},
                    DamageCase{"/lastLogin", R"("yesterday")", "lastLogin: expected an ISO 8601 date and time"}));

// With no field to name, the message has no path in front. A null is refused here, although the
// same null under a field's key can be skipped.
TEST_F(PopulateProfile, TheWholeTextMustBeAnObject) {
  for (const char* text : {"null", "[1]", "3", R"("profile")"}) {
    std::string error;
    EXPECT_FALSE(engine::TryPopulateFromJson(profile, Json::parse(text), &error)) << text;
    EXPECT_EQ(error, "expected an object");
    EXPECT_THROW(engine::PopulateFromJson(profile, Json::parse(text)), RecordError);
  }
  // The error argument may be left out.
  EXPECT_TRUE(engine::TryPopulateFromJson(profile, Json::parse(R"({"points": 12})")));
  EXPECT_EQ(profile.points, 12);
}

/// One field of each integer width, to check the range of each.
struct Widths {
  int8_t i8 = 0;
  uint8_t u8 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  Tier tier = Tier::Bronze;
  float f32 = 0;
  double f64 = 0;
  template <class V>
  void Fields(V& v) {
    v("i8", i8);
    v("u8", u8);
    v("i32", i32);
    v("u32", u32);
    v("i64", i64);
    v("u64", u64);
    v("tier", tier);
    v("f32", f32);
    v("f64", f64);
  }
};

// Pairs values at or near a limit with ones just past it. Negative numbers must be refused for
// unsigned fields, not wrapped round: -1 would otherwise become 18446744073709551615. For the
// float, 3.4e38 lies just under the maximum of about 3.4028e38 and 3.5e38 lies over it. Whole
// numbers are accepted for float and double fields.
TEST(Record, NumbersOutsideTheFieldsRangeAreRejected) {
  struct Case {
    const char* text;
    bool fits;
  };
  const Case cases[] = {
      {R"({"i8": -128})", true},
      {R"({"i8": 127})", true},
      {R"({"i8": 128})", false},
      {R"({"i8": -129})", false},
      {R"({"u8": 255})", true},
      {R"({"u8": 256})", false},
      {R"({"u8": -1})", false},
      {R"({"i32": -2147483649})", false},
      {R"({"u32": 4294967295})", true},
      {R"({"u32": 4294967296})", false},
      {R"({"i64": -9223372036854775808})", true},
      {R"({"i64": 9223372036854775808})", false},
      {R"({"u64": 18446744073709551615})", true},
      {R"({"u64": -1})", false},
      {R"({"tier": 255})", true},
      {R"({"tier": 256})", false},
      {R"({"f32": 3.4e38})", true},
      {R"({"f32": 3.5e38})", false},
      {R"({"f32": 2})", true},
      {R"({"f64": -1.7e308})", true},
      {R"({"f64": 5})", true},
  };
  for (const Case& c : cases) {
    Widths widths;
    std::string error;
    EXPECT_EQ(engine::TryPopulateFromJson(widths, Json::parse(c.text), &error), c.fits) << c.text << " " << error;
    // Checking the reason keeps a case from passing because of some other error, such as a wrong
    // type or a misspelt key.
    if (!c.fits) {
      EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    }
  }
  // The table shows that values are accepted, and this part shows that the extremes also arrive
  // unchanged.
  Widths widths;
  engine::PopulateFromJson(widths, Json::parse(R"({"u64": 18446744073709551615, "i64": -9223372036854775808,
                                                     "f32": 2, "tier": 2})"));
  EXPECT_EQ(widths.u64, std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(widths.i64, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(widths.f32, 2.0f);
  EXPECT_EQ(widths.tier, Tier::Silver);
}

struct Session {
  DateTime utc;
  DateTime local;
  DateTime unspecified;
  TimeSpan length;
  std::vector<DateTime> history;
  template <class V>
  void Fields(V& v) {
    v("utc", utc);
    v("local", local);
    v("unspecified", unspecified);
    v("length", length);
    v("history", history);
  }
};

TEST(Record, DatesAndTimeSpansRoundTripWithTheirKinds) {
  // POSIX zone strings count hours west of UTC, so -3 means three hours ahead. The +03:00 expected
  // for the local date rests on this zone, not on the one of the machine running the test.
  ScopedTimeZone zone("<+03>-3");
  Session session;
  session.utc = DateTime(2024, 6, 1, 12, 0, 0, DateTimeKind::Utc);
  session.local = DateTime(2024, 6, 1, 15, 0, 0, 5, DateTimeKind::Local);
  session.unspecified = DateTime::MaxValue;
  session.length = TimeSpan::FromMinutes(90.5);
  session.history = {DateTime::MinValue, DateTime::SpecifyKind(DateTime::MaxValue, DateTimeKind::Utc)};

  // The suffix carries the kind: Z for Utc, an offset for Local, nothing for Unspecified.
  // Fractions lose trailing zeros, so 5 ms is .005 and a whole second has none. A length of 90.5
  // minutes becomes 01:30:30.
  const std::string text = engine::ToJsonText(session);
  EXPECT_EQ(text, R"({"utc":"2024-06-01T12:00:00Z","local":"2024-06-01T15:00:00.005+03:00",)"
                  R"("unspecified":"9999-12-31T23:59:59.9999999","length":"01:30:30",)"
                  R"("history":["0001-01-01T00:00:00","9999-12-31T23:59:59.9999999Z"]})");

  Session back;
  engine::PopulateFromJson(back, Json::parse(text));
  // The at() calls throw if the list came back too short, which fails the test instead of reading
  // past the end.
  for (auto [a, b] :
       {std::pair{back.utc, session.utc}, std::pair{back.local, session.local},
        std::pair{back.unspecified, session.unspecified}, std::pair{back.history.at(0), session.history[0]},
        std::pair{back.history.at(1), session.history[1]}}) {
    EXPECT_EQ(a.Ticks(), b.Ticks());
    EXPECT_EQ(a.Kind(), b.Kind());
  }
  EXPECT_EQ(back.length, session.length);
}

TEST(Record, TextOfAStringThatIsNotUtf8DoesNotThrow) {
  // The byte 0xff cannot occur in UTF-8, and the library's dump() throws on it by default. The
  // space after \xff matters too: it ends the hex escape, which would otherwise take in the b of
  // byte.
  Nested nested{1, "bad \xff byte"};
  EXPECT_NO_THROW(engine::ToJsonText(nested));
}

}  // namespace
