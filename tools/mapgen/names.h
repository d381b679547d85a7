#pragma once

#include "rng.h"

#include <QSet>
#include <QString>

// Invents French-sounding place names; never returns the same name twice.
class NameGenerator {
public:
    explicit NameGenerator(std::uint64_t seed) : rng_(seed) {}

    QString town();
    QString stem();   // a single-word name, for lakes, peaks and seas
    QString river();

private:
    QString compound();
    QString pick(const char* const* list, int count);
    Rng rng_;
    QSet<QString> used_;
};
