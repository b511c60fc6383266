// The target's file fetcher, when it has one.
#include "platform/FileFetch.h"

FileFetch* FileFetch::instance = nullptr;
