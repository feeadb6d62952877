ostrel_sources(app
  alive.h
  brightness.h
  scope.cpp
  scope.h
)
