// The one source of the targets that compile the shared precompiled headers
// (cmake/NoxFolder.cmake); the targets that use them need nothing from it.
