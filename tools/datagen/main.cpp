// Build-time generator of one shipped data file:
//   qmz3datagen <schema.sql> <contents folder> <target .SD3>
#include "datagen/DataFileBuilder.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: qmz3datagen <schema.sql> <contents folder> <target .SD3>\n", stderr);
        return 2;
    }
    qmz3::datagen::DataFileBuilder builder;
    if (!builder.build(args.at(1), args.at(2), args.at(3))) {
        std::fprintf(stderr, "qmz3datagen: %s\n", qUtf8Printable(builder.error()));
        return 1;
    }
    return 0;
}
