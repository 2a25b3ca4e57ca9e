#pragma once

#include <QString>
#include <exception>

class QWidget;
class S;

// The user's message for a failure of the prescription service, in the language of s (or
// of the view contexte): the text of the error's code for an OrdErreur, the general
// message for a code outside the table and for any other kind of error. Never throws.
//
// A wrong PIN ends with the attempts left, the answer's "essais_restants" without its
// fraction; 0 when the key is absent or holds anything but a number.
QString messageErreurOrd(const S& s, const std::exception& erreur);
QString messageErreurOrd(const S& s, std::exception_ptr erreur);
QString messageErreurOrd(const QWidget* contexte, const std::exception& erreur);
QString messageErreurOrd(const QWidget* contexte, std::exception_ptr erreur);
