# Precompiled headers: the Qt, QCoro and standard headers nearly every file includes (and
# GoogleTest in the tests) are parsed once per target instead of once per translation unit.
# The test programs share the one of the test support library.
option(OSTREL_PRECOMPILED_HEADERS "Precompile the Qt, QCoro and GoogleTest headers" OFF)

set(OSTREL_PCH_APP
  <algorithm> <functional> <memory> <optional> <vector>
  <QList> <QObject> <QPointer> <QString> <QStringList>
  <QCoroTask>
  <QPainter> <QWidget> <QLabel> <QVBoxLayout> <QHBoxLayout>)
set(OSTREL_PCH_TESTS ${OSTREL_PCH_APP}
  <QTemporaryDir> <QSignalSpy> <QTest>
  <gtest/gtest.h>)

function(ostrel_precompiled_headers target headers)
  if(OSTREL_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${${headers}})
  endif()
endfunction()

function(ostrel_reuse_precompiled_headers target from)
  if(OSTREL_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
