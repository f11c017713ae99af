// Whole reads and writes on native descriptors, shared by the file objects and the copy and
// atomic-write operations. Internal to the toolkit.
#pragma once
#include <cstdint>

// Writes everything, retrying short writes and interruptions; 1 on success.
int native_write_all(int fd, const void *data, int64_t length);
// Reads until `length` bytes arrived or the file ends; returns the count read (0 on error).
int64_t native_read_full(int fd, void *data, int64_t length);
