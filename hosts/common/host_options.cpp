// Placeholder translation unit so the host library exists before the hosts do.
namespace hosts {
int hostCommonLinkAnchor = 0;
}
