# A line of a file that declares a class (or namespace) for moc. A mention in a comment matches
# too, which costs only a moc run that finds nothing.
set(TREVANOR_MOC_CLASS_REGEX
  "(^|[^A-Za-z0-9_])Q_(OBJECT|GADGET|GADGET_EXPORT|NAMESPACE|NAMESPACE_EXPORT)([^A-Za-z0-9_]|$)")
