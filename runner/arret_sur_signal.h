#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (session end, Ctrl+C in the console) into a normal close of
// the main window, so the program ends the way it does when the user closes it.
class ArretSurSignal final : public QObject {
    Q_OBJECT
public:
    explicit ArretSurSignal(QObject* parent = nullptr);
    ~ArretSurSignal() override;

Q_SIGNALS:
    void arretDemande();

private:
    void lire();

    QSocketNotifier* _notificateur = nullptr;
};
