#pragma once
// The extractor programs of the build tree, relative to the working folder of the scan tests
// (their build folder): the product's, and the test build that also answers the test-only
// requests (a crash, a loop, endless allocation, garbage).

inline constexpr const char* kTestExtractor = "extractor/quillbrook-extractor-test";
inline constexpr const char* kExtractor = "extractor/quillbrook-extractor";
