#pragma once

#include <QCoreApplication>

#include <memory>
#include <string>
#include <utility>

// An application object for a test that posts or delivers events: made when
// the test program has none, and gone with the test.
class CoreApplicationForTest
{
public:
    explicit CoreApplicationForTest(std::string programName) : m_name(std::move(programName))
    {
        if (QCoreApplication::instance() == nullptr)
            m_application = std::make_unique<QCoreApplication>(m_argc, m_argv);
    }
    CoreApplicationForTest(const CoreApplicationForTest&) = delete;
    CoreApplicationForTest& operator=(const CoreApplicationForTest&) = delete;

private:
    // The application keeps referring to these.
    std::string m_name;
    int m_argc = 1;
    char* m_argv[2] = {m_name.data(), nullptr};
    std::unique_ptr<QCoreApplication> m_application;
};
