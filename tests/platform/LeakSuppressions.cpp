// What the leak checker of the sanitizers' build is told to pass over in the platform tests: only
// memory that the C library itself allocates and never frees.
#if defined(__SANITIZE_ADDRESS__)
// glibc (2.36 here) builds newlocale's search list from LOCPATH with argz and never frees it:
// one allocation per call while LOCPATH is set, which only the short-date test sets (to reach a
// locale it builds). Nothing of ours holds it or could free it; a plain C program calling
// newlocale with LOCPATH set shows the same report. Our own locale objects are still checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}
#endif
