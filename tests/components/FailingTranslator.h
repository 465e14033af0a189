#pragma once
// A translator installed for as long as it lives that fails with an exception when one text is
// asked for, as a page builder that translates its captions can fail; every other text it
// leaves to the program's own.
#include <QCoreApplication>
#include <QTranslator>

#include <cstring>
#include <stdexcept>

namespace Tovo::Test {

class FailingTranslator : public QTranslator
{
public:
    explicit FailingTranslator(const char* failingText) : failingText(failingText)
    {
        QCoreApplication::installTranslator(this);
    }
    ~FailingTranslator() override { QCoreApplication::removeTranslator(this); }

    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        if (sourceText && std::strcmp(sourceText, failingText) == 0)
            throw std::runtime_error("no translation");
        return QString();
    }
    bool isEmpty() const override { return false; }

private:
    const char* failingText;
};

} // namespace Tovo::Test
