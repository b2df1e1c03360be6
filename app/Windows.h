#pragma once
// The program's windows, created once in their fixed order and alive until exit.

#include <QString>
#include <memory>

namespace vireo {

class ValueStore;
class ShellWindow;
class TForm1;
class TForm2;
class TForm4;
class TForm5;
class TForm7;
class TForm8;
class TForm11;

struct Windows {
    Windows(ValueStore& store, const QString& workDir);
    ~Windows();

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<ShellWindow> form3;
    std::unique_ptr<TForm4> form4;
    std::unique_ptr<ShellWindow> form6;
    std::unique_ptr<TForm7> form7;
    std::unique_ptr<TForm5> form5;
    std::unique_ptr<TForm8> form8;
    std::unique_ptr<ShellWindow> form9, form10;
    std::unique_ptr<TForm11> form11;
};

} // namespace vireo
