#pragma once
// The program's windows, created once in their fixed order and alive until exit.

#include "platform/EmbeddedFiles.h"

#include <QList>
#include <QString>
#include <memory>

class QWidget;

namespace vireo {

class ValueStore;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;

struct Windows {
    // The embedded files give the readmes and refill a new working directory.
    Windows(ValueStore& store, const QString& workDir, EmbeddedFiles files = {});
    ~Windows();

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TForm4> form4;
    std::unique_ptr<TForm6> form6;
    std::unique_ptr<TForm7> form7;
    std::unique_ptr<TForm5> form5;
    std::unique_ptr<TForm8> form8;
    std::unique_ptr<TForm9> form9;
    std::unique_ptr<TForm10> form10;
    std::unique_ptr<TForm11> form11;

    // Every window, in the creation order.
    QList<QWidget*> all() const;
};

} // namespace vireo
