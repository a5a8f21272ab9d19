/*
 * Checks where the URLs in a page lead and what the data URIs among them decode to. The first
 * table resolves a URL against a base and expects a local file, embedded data or a refusal, so
 * network addresses never turn into a target. The second table feeds data URIs to the decoder and
 * expects either their bytes or no value. Each table drives its own parameterised test.
 */
#include "render/litehtml/resource_location.h"

#include <gtest/gtest.h>

#include <ostream>

#include "render/litehtml/data_uri.h"

namespace vellis::native {
namespace {

using Kind = ResourceLocation::Kind;

// The target is a plain path for a local file and the whole URI for embedded data.
struct LocationCase {
    const char* name;
    const char* url;
    const char* base;
    Kind kind;
    const char* target;
};

// Failures name the row.
void PrintTo(const LocationCase& row, std::ostream* out) { *out << row.name; }

class Location : public ::testing::TestWithParam<LocationCase> {};

TEST_P(Location, LeadsToALocalFileOrNowhere) {
    const ResourceLocation location = LocateResource(GetParam().url, GetParam().base);
    EXPECT_EQ(location.kind, GetParam().kind);
    // A refused location is judged by its kind alone, so the target in those rows is not compared.
    if (GetParam().kind != Kind::Refused) {
        EXPECT_EQ(location.target, GetParam().target);
    }
}

// A base naming a document: its last segment is dropped before a relative URL is joined, so
// img/a.png becomes /docs/site/img/a.png and ../a.png becomes /docs/a.png.
constexpr const char* kPage = "/docs/site/page.html";

// Schemes match in any case, and a leading double slash names a host, so both are refused like
// plain https. For local files the query and fragment go, percent escapes are decoded and
// backslashes become slashes. A file URL may name localhost but no other host. The base may itself
// be a file URL, while a relative URL with a network base is refused.
INSTANTIATE_TEST_SUITE_P(
    Urls, Location,
    ::testing::Values(
        LocationCase{"Https", "https://example.org/a.png", kPage, Kind::Refused, ""},
        LocationCase{"HttpInCapitals", "HTTP://example.org/a.png", kPage, Kind::Refused, ""},
        LocationCase{"OtherHostWithoutScheme", "//example.org/a.png", kPage, Kind::Refused, ""},
        LocationCase{"OtherScheme", "ftp://example.org/a.png", kPage, Kind::Refused, ""},
        LocationCase{"Empty", "  ", kPage, Kind::Refused, ""},
        LocationCase{"RelativeToTheDocument", "img/a.png", kPage, Kind::LocalFile, "/docs/site/img/a.png"},
        LocationCase{"ParentFolder", "../a.png", kPage, Kind::LocalFile, "/docs/a.png"},
        LocationCase{"RelativeToAFolder", "a.png", "/docs/", Kind::LocalFile, "/docs/a.png"},
        LocationCase{"RelativeWithoutBase", "a.png", "", Kind::Refused, ""},
        LocationCase{"QueryAndFragmentDropped", "a.png?v=2#top", kPage, Kind::LocalFile, "/docs/site/a.png"},
        LocationCase{"PercentEscapesDecoded", "my%20picture.png", kPage, Kind::LocalFile, "/docs/site/my picture.png"},
        LocationCase{"BackslashesAreSeparators", "img\\a.png", kPage, Kind::LocalFile, "/docs/site/img/a.png"},
        LocationCase{"AbsolutePath", "/pictures/a.png", "", Kind::LocalFile, "/pictures/a.png"},
        LocationCase{"FileUrl", "file:///pictures/a%20b.png", "", Kind::LocalFile, "/pictures/a b.png"},
        LocationCase{"FileUrlOnLocalhost", "file://localhost/pictures/a.png", "", Kind::LocalFile, "/pictures/a.png"},
        LocationCase{"FileUrlOnAnotherHost", "file://server/share/a.png", "", Kind::Refused, ""},
        LocationCase{"DataUri", "data:image/png;base64,AAAA", "", Kind::Embedded, "data:image/png;base64,AAAA"},
        LocationCase{"FileUrlBase", "a.png", "file:///docs/site/", Kind::LocalFile, "/docs/site/a.png"},
        LocationCase{"BaseOnTheNetwork", "a.png", "https://example.org/", Kind::Refused, ""}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return info.param.name; });

struct DataCase {
    const char* name;
    const char* uri;
    // No value means the URI was rejected, which differs from a payload that decodes to zero
    // bytes.
    std::optional<std::string> bytes;
};

// Failures name the row.
void PrintTo(const DataCase& row, std::ostream* out) { *out << row.name; }

class DataUris : public ::testing::TestWithParam<DataCase> {};

TEST_P(DataUris, Decode) { EXPECT_EQ(DecodeDataUri(GetParam().uri), GetParam().bytes); }

// Spaces inside base64 are skipped, and the base64 marker matches in any case. A malformed percent
// escape is kept as text, so a%20b%zz gives "a b%zz", whereas a character outside the base64
// alphabet rejects the whole URI.
INSTANTIATE_TEST_SUITE_P(
    Payloads, DataUris,
    ::testing::Values(DataCase{"Base64", "data:image/png;base64,aGVsbG8=", "hello"},
                      DataCase{"Base64WithSpaces", "data:;base64,aGVs bG8=", "hello"},
                      DataCase{"Base64CaseInsensitiveParameter", "DATA:text/plain;BASE64,aGk=", "hi"},
                      DataCase{"PercentEncoded", "data:text/plain,a%20b%zz", "a b%zz"},
                      DataCase{"NoComma", "data:image/png;base64", std::nullopt},
                      DataCase{"BadBase64", "data:;base64,a$b", std::nullopt},
                      DataCase{"NotData", "file:///a", std::nullopt}),
    [](const ::testing::TestParamInfo<DataCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis::native
