#pragma once

#include <QCoro/QCoroTask>

class QWidget;

namespace sorvane {

// The module's start: display preferences, platform (SQLite, database worker, database
// key and folder), then the root view. A failure shows the reason in the window (a failure
// that is not a std::exception too, as an unknown error); nothing is thrown.
QCoro::Task<void> main();

// The view the module shows, as the engine's root view.
void attacherRacine(QWidget* racine);

} // namespace sorvane
