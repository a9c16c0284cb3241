/*
 * Chooses the frame source of each new webcam screen: the factory set by ImpostaFabbrica when
 * there is one, otherwise FotocameraQt.
 */
#include "photo/sorgentefotogrammi.h"

#include "photo/fotocameraqt.h"

namespace {
SorgenteFotogrammi::Fabbrica &FabbricaCorrente()
{
    // A function-local static is built on first use, so a factory can be set before other statics
    // are ready.
    static SorgenteFotogrammi::Fabbrica f;
    return f;
}
} // namespace

SorgenteFotogrammi::SorgenteFotogrammi(QObject *parent) : QObject(parent) { }

SorgenteFotogrammi::~SorgenteFotogrammi() = default;

std::unique_ptr<SorgenteFotogrammi> SorgenteFotogrammi::Crea()
{
    // An empty std::function tests false, so clearing the factory brings back the real camera.
    if (FabbricaCorrente())
        return FabbricaCorrente()();
    return std::make_unique<FotocameraQt>();
}

void SorgenteFotogrammi::ImpostaFabbrica(Fabbrica fabbrica)
{
    FabbricaCorrente() = std::move(fabbrica);
}
