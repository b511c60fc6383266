// The guarded localStorage calls that the preference store defines (LocalStoragePrefs.cpp), for
// the other stores of the web build.
#pragma once

extern "C" {
// Length in bytes of the stored text plus one, 0 when absent, -1 when storage is unusable.
int gg_storage_size(const char* key);
void gg_storage_read(const char* key, char* out, int size);
// 1 on success, 0 when the browser refused.
int gg_storage_write(const char* key, const char* text);
}
