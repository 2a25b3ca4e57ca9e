/*
 * Converts process arguments to UTF-8, keeping each one's position even when its text becomes
 * empty.
 */
#include "arguments.h"

#include <QStringDecoder>

QByteArray toUtf8(const char* argument) {
    if (argument == nullptr || *argument == '\0')
        return {};
    QStringDecoder decodeur(QStringDecoder::System);
    // Storing the result in a QString runs the decoding, so hasError() has something to report.
    const QString texte = decodeur.decode(QByteArrayView(argument));
    if (decodeur.hasError())
        return {};
    return texte.toUtf8();
}

std::vector<std::string> commandLineArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(toUtf8(argv[i]).toStdString());
    return arguments;
}
