/* A stand-in ODBC driver for the tests of data links: a library whose mere
 * loading leaves a mark, the file that the environment variable
 * NOX_STANDIN_MARK names, so that a test can tell whether a data link made
 * the driver manager load it. It exports no ODBC function. */
#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void markLoaded(void)
{
    const char *mark = getenv("NOX_STANDIN_MARK");
    if (!mark || !*mark)
        return;
    FILE *f = fopen(mark, "w");
    if (f) {
        fputs("loaded\n", f);
        fclose(f);
    }
}
