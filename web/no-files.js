// The browser program has no file system (its files are in memory, base/MemoryFiles.h). Without
// one, the runtime's file calls would do nothing and report success; these fail instead, with
// ENOSYS, so that any code still reaching for a file sees an error it reports and survives.
mergeInto(LibraryManager.library, {
  __syscall_open: function() { return -52; },
  __syscall_mkdir: function() { return -52; },
  __syscall_readlink: function() { return -52; },
  __syscall_fstat64: function() { return -52; },
  fd_read: function() { return 52; },
  fd_seek: function() { return 52; },
});
