#pragma once

// Where this checkout keeps its test data, sources and built program. The paths are compiled
// into one generated object instead of being given on every compile command, so that the
// compiler cache takes the objects of one checkout for those of any other.
namespace trevanor_checkout {
extern const char* const testDataDir;
extern const char* const sourceDir;
extern const char* const stagedResources;
// Set for the application's suites only.
extern const char* const resourceDir;
extern const char* const cardFixture;
extern const char* const communityCache;
extern const char* const appBinary;
} // namespace trevanor_checkout

#define TREVANOR_TEST_DATA_DIR (::trevanor_checkout::testDataDir)
#define TREVANOR_SOURCE_DIR (::trevanor_checkout::sourceDir)
#define TREVANOR_STAGED_RESOURCES (::trevanor_checkout::stagedResources)
#define TREVANOR_RESOURCE_DIR (::trevanor_checkout::resourceDir)
#define TREVANOR_CARD_FIXTURE (::trevanor_checkout::cardFixture)
#define TREVANOR_COMMUNITY_CACHE (::trevanor_checkout::communityCache)
#define TREVANOR_APP_BINARY (::trevanor_checkout::appBinary)
