#pragma once

#include "donnees/infrastructures/infrastructure.h"

#include <QList>
#include <QString>
#include <QWidget>

class ListeLieux;

// The facilities of one region, pushed from a region grid in its facility-type tab: a
// title bar with a back arrow and "Infrastructures : " followed by the region's name as
// shown, over the place list of the given facilities.
class InfrastructuresOneRegionPage final : public QWidget {
    Q_OBJECT
public:
    // `region`: the name as in the data (French).
    InfrastructuresOneRegionPage(QString region, QList<Infrastructure> infrastructures,
                                 QWidget* parent = nullptr);

    const QString& region() const { return _region; }
    ListeLieux* liste() const { return _liste; }

private:
    QString _region;
    ListeLieux* _liste;
};
