// The layers below the screens, gathered into one shared library for their tests: the
// library's code comes whole from the layers' archives (see CMakeLists.txt).
