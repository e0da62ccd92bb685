// The one source of the program that compiles the test programs' shared
// precompiled header (cmake/NoxFolder.cmake); it is never run.
int main()
{
    return 0;
}
