#pragma once
// The options every sanitized executable of ours gives the AddressSanitizer runtime (from
// __asan_default_options in the source with its main; the environment can still override them).
//
// The runtime's hook on the C library's thread-local blocks is off. This runtime takes a block
// that happens to start 16 bytes into a page for the layout of a C library older than 2.25 and
// reads the block's bounds from the 16 bytes before it, which are the allocator's own chunk
// header; the leak check at the process's exit then scans that made-up range and crashes
// ("Tracer caught signal 11", "LeakSanitizer has encountered a fatal error"). The leak check
// still finds what the blocks hold: it takes every block the loader allocated as reachable.
#define VELISTRA_ASAN_DEFAULT_OPTIONS "intercept_tls_get_addr=0"
