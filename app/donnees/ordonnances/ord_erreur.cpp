/*
 * Builds the single text form of a failed exchange, shared by what() and toString().
 */
#include "donnees/ordonnances/ord_erreur.h"

using namespace Qt::StringLiterals;

namespace {

QString texteErreur(const QString& code, int statut, const std::optional<QString>& champ) {
    return u"OrdErreur("_s + code + u", "_s + QString::number(statut) + u", "_s +
           champ.value_or(u"null"_s) + u")"_s;
}

} // namespace

// The base is initialised before the members, so the text is built while code and champ still hold
// their values.
OrdErreur::OrdErreur(QString code, int statutHttp, std::optional<QString> champ,
                     nlohmann::ordered_json reponse)
    : std::runtime_error(texteErreur(code, statutHttp, champ).toStdString()),
      _code(std::move(code)), _statutHttp(statutHttp), _champ(std::move(champ)),
      _reponse(std::move(reponse)) {}

QString OrdErreur::toString() const {
    return texteErreur(_code, _statutHttp, _champ);
}
