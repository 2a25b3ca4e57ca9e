// Found first on the include path of the layers below the screens (the plumbing and the
// data layer, and their tests): every header of Qt's QtWidgets module includes this one, so
// any way of reaching that module from those layers stops the build here.
#error "QtWidgets in a layer below the screens: move this file to the screens' layer (app/CMakeLists.txt) or take the widget out of it"
